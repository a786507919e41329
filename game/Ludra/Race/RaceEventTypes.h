#pragma once
#include <cstdint>

namespace Ludra::Race {

// The first three advance with every finished level; the others only through custom goals.
enum class RaceEventTypes : std::int32_t {
    ArriveToLevelX = 0,
    FinishXLevels = 1,
    FinishXLevelsWithoutLosing = 2,
    KillEnemy = 3,
    CollectCoins = 4,
};

} // namespace Ludra::Race
