/*
 * Lays out a race's rewards as rows of icon, amount and tooltip. The list hides its rows, then
 * shows and fills one per reward while rows last. A tapped row asks the list, when it has one, to
 * close the tooltips of all rows before it opens its own.
 */
#include "Ludra/Race/UI/RewardWidget.h"

#include "Ludra/Race/RaceEventData.h"
#include "Ludra/Race/UI/PlacementRewardWidget.h"
#include "Ludra/Race/UI/RaceSprites.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Ludra::Race::UI {

void RewardWidget::describe(engine::Fields<RewardWidget>& f) {
    f.field("placementRewardWidget", &RewardWidget::placementRewardWidget);
}

void RewardWidget::Setup(const RaceEventData& race) {
    // Hiding comes first so that reuse leaves no old rows: after a race with five rewards, one
    // with three would otherwise still show rows 3 and 4.
    for (const auto& row : placementRewardWidget) {
        if (row) {
            row->gameObject().setActive(false);
        }
    }
    for (std::size_t i = 0; i < race.Rewards.size() && i < placementRewardWidget.size(); ++i) {
        if (const auto& row = placementRewardWidget[i]) {
            row->gameObject().setActive(true);
            row->Setup(race.Rewards[i]);
        }
    }
}

void RewardWidget::CloseAllToolTips() {
    for (const auto& row : placementRewardWidget) {
        if (row) {
            row->CloseToolTip();
        }
    }
}

void PlacementRewardWidget::describe(engine::Fields<PlacementRewardWidget>& f) {
    f.field("rewardIcon", &PlacementRewardWidget::rewardIcon);
    f.field("rewardAmountText", &PlacementRewardWidget::rewardAmountText);
    f.field("tooltip", &PlacementRewardWidget::tooltip);
    f.field("_rewardWidget", &PlacementRewardWidget::_rewardWidget);
    f.method("ToggleToolTip", &PlacementRewardWidget::ToggleToolTip);
}

void PlacementRewardWidget::Setup(const RewardData& reward) {
    // Without a loadable picture the icon keeps the sprite it already has.
    if (rewardIcon && !reward.Icon.empty()) {
        if (auto sprite = RaceSprites::Load(reward.Icon)) {
            rewardIcon->sprite = sprite;
        }
    }
    if (rewardAmountText) {
        rewardAmountText->setText(std::to_string(reward.Amount));
    }
    CloseToolTip();
}

bool PlacementRewardWidget::ToolTipOpen() const { return tooltip && tooltip->activeSelf(); }

void PlacementRewardWidget::CloseToolTip() {
    if (tooltip) {
        tooltip->setActive(false);
    }
}

void PlacementRewardWidget::ToggleToolTip() {
    // Read before closing, because the list closes this row's tooltip too; read afterwards it
    // would be false and a second tap would reopen the tooltip.
    const bool wasOpen = ToolTipOpen();
    if (_rewardWidget) {
        _rewardWidget->CloseAllToolTips();
    }
    if (!wasOpen && tooltip) {
        tooltip->setActive(true);
    }
}

} // namespace Ludra::Race::UI

ENGINE_COMPONENT(Ludra::Race::UI::RewardWidget, "RewardWidget");
ENGINE_COMPONENT(Ludra::Race::UI::PlacementRewardWidget, "PlacementRewardWidget");
