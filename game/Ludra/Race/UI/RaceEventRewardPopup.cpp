#include "Ludra/Race/UI/RaceEventRewardPopup.h"

#include "Ludra/Core/LudraExtensions.h"
#include "Ludra/Race/RaceController.h"
#include "Ludra/Race/UI/RaceSprites.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Ludra::Race::UI {

void RaceEventRewardPopup::describe(engine::Fields<RaceEventRewardPopup>& f) {
    f.base<RaceEventPopup>();
    f.field("rewardSprite", &RaceEventRewardPopup::rewardSprite);
    f.field("titleLabel", &RaceEventRewardPopup::titleLabel);
    f.field("rewardAmount", &RaceEventRewardPopup::rewardAmount);
    f.field("placeLabel", &RaceEventRewardPopup::placeLabel);
    f.method("ClaimReward", &RaceEventRewardPopup::ClaimReward);
}

void RaceEventRewardPopup::Setup(std::shared_ptr<RaceEvent> race) {
    _currentRaceEvent = std::move(race);
    _hasReward = _currentRaceEvent && _currentRaceEvent->HasReward();
    if (!_hasReward) {
        return;
    }
    // RewardIndex is read after HasReward has said yes; it counts from zero, so index 0 is the
    // first reward here and place 1 in the label below.
    _reward = _currentRaceEvent->Rewards()[static_cast<std::size_t>(_currentRaceEvent->RewardIndex())];
    if (titleLabel && _currentRaceEvent->CurrentRaceData()) {
        titleLabel->setText(_currentRaceEvent->CurrentRaceData()->Title);
    }
    if (placeLabel) {
        placeLabel->setText(Core::LudraExtensions::ToOrdinaryNumber(_currentRaceEvent->RewardIndex() + 1) + " place!");
    }
    if (rewardSprite) {
        if (auto picture = RaceSprites::Load(_reward.Icon)) {
            rewardSprite->sprite = picture;
        }
    }
    if (rewardAmount) {
        rewardAmount->setText("+" + std::to_string(_reward.Amount));
    }
}

void RaceEventRewardPopup::ClaimReward() {
    if (!_hasReward) {
        engine::log::warn("The reward screen has no reward to claim");
        Hide();
        return;
    }
    // One claim per set-up: a second tap before the screen hides pays nothing more.
    _hasReward = false;
    // The reward is paid (and saved) before onClaim closes the race's screen, which cleans the race up:
    // the other order left a moment in which a kill lost the prize.
    if (_raceController) {
        _raceController->ClaimReward(_reward);
    }
    if (onClaim) {
        onClaim();
    }
    Hide();
    onClaim = nullptr;
}

} // namespace Ludra::Race::UI

ENGINE_COMPONENT(Ludra::Race::UI::RaceEventRewardPopup, "RaceEventRewardPopup");
