#pragma once
// On the root of the feature's template: the race controller, its screens and the analytics live
// for the whole run, across scene loads.
#include "Ludra/Core/DontDestroy.h"

namespace Ludra::Race {

class RaceEventLoader final : public Core::DontDestroy {
public:
    static void describe(engine::Fields<RaceEventLoader>&) {}
};

} // namespace Ludra::Race
