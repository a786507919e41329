/*
 * Asks for the country code once on start and logs it; the callback runs only when a code is
 * found.
 */
#include "Ludra/Race/CountryChecker.h"

#include "Ludra/Race/LudraUtil.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace Ludra::Race {

void CountryChecker::onStart() {
    Core::LudraUtil::GetGeoLocationAsync([](const std::string& code) { engine::log::info("Country code: {}", code); });
}

} // namespace Ludra::Race

ENGINE_COMPONENT(Ludra::Race::CountryChecker, "CountryChecker");
