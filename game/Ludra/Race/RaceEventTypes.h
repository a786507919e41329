#pragma once
#include "engine/content/EnumNames.h"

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

ENGINE_ENUM(RaceEventTypes, {{"ArriveToLevelX", RaceEventTypes::ArriveToLevelX},
                             {"FinishXLevels", RaceEventTypes::FinishXLevels},
                             {"FinishXLevelsWithoutLosing", RaceEventTypes::FinishXLevelsWithoutLosing},
                             {"KillEnemy", RaceEventTypes::KillEnemy},
                             {"CollectCoins", RaceEventTypes::CollectCoins}});

} // namespace Ludra::Race
