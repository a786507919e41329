#pragma once
#include <cstdint>

namespace Ludra::Core {

// What a pluggable feature may be told about.
enum class FeaturesEventTypes : std::int32_t {
    ArriveToLevelX = 0,
    FinishXLevels = 1,
    FinishXLevelsWithoutLosing = 2,
    KillEnemies = 3,
};

} // namespace Ludra::Core
