#pragma once
// Asks for the device's country when it starts and logs the answer: a check of the lookup's setting.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace Ludra::Race {

class CountryChecker final : public engine::Component {
public:
    static void describe(engine::Fields<CountryChecker>&) {}

protected:
    void onStart() override;
};

} // namespace Ludra::Race
