#pragma once
// One place's reward in a rewards row: its icon, its amount and a tooltip opened by tapping it.
#include "Ludra/Race/RewardData.h"

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Ludra::Race::UI {

class RewardWidget;

class PlacementRewardWidget final : public engine::Component {
public:
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Text> rewardAmountText;
    engine::Ref<engine::GameObject> tooltip;
    engine::Ref<RewardWidget> _rewardWidget;

    // Icon (when the reward names one), amount in decimal, tooltip closed.
    void Setup(const RewardData& reward);
    // Opens its own tooltip and closes every other one of the row; a second tap closes it.
    void ToggleToolTip();
    void CloseToolTip();
    bool ToolTipOpen() const;

    static void describe(engine::Fields<PlacementRewardWidget>& f);
};

} // namespace Ludra::Race::UI
