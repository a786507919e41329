#pragma once
// The rewards of a race, one row per place, first place first.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Ludra::Race {
class RaceEventData;
}

namespace Ludra::Race::UI {

class PlacementRewardWidget;

class RewardWidget final : public engine::Component {
public:
    std::vector<engine::Ref<PlacementRewardWidget>> placementRewardWidget;

    // Shows row i for reward i while both exist; rows past the rewards stay hidden.
    void Setup(const RaceEventData& race);
    void CloseAllToolTips();

    static void describe(engine::Fields<RewardWidget>& f);
};

} // namespace Ludra::Race::UI
