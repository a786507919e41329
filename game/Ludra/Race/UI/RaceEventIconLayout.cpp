/*
 * Clears the place for the race icons when a level scene's screen is created, then has the feature
 * refresh itself once it is ready. The listener id is kept so that onDestroy can take the
 * registration back.
 */
#include "Ludra/Race/UI/RaceEventIconLayout.h"

#include "Ludra/Race/LudraSDK.h"

#include "engine/content/ComponentRegistry.h"

namespace Ludra::Race::UI {

void RaceEventIconLayout::describe(engine::Fields<RaceEventIconLayout>& f) {
    f.field("hideObjects", &RaceEventIconLayout::hideObjects);
}

void RaceEventIconLayout::onCreate() {
    for (const auto& object : hideObjects) {
        if (object) {
            object->setActive(false);
        }
    }
    auto& race = Core::LudraSDK::Api().Race;
    // The callback may run inside this call when the feature is already ready, so the objects are
    // hidden first.
    _readyListener = race.AddOnReadyListener(*this, [] { Core::LudraSDK::Api().Race.ForceUpdate(); });
}

void RaceEventIconLayout::onDestroy() { Core::LudraSDK::Api().Race.RemoveOnReadyListener(_readyListener); }

} // namespace Ludra::Race::UI

ENGINE_COMPONENT(Ludra::Race::UI::RaceEventIconLayout, "RaceEventIconLayout");
