#pragma once
// The prize of a finished race for the player's place, claimed with one tap.
#include "Ludra/Race/RewardData.h"
#include "Ludra/Race/UI/RaceEventPopup.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Ludra::Race::UI {

class RaceEventRewardPopup final : public RaceEventPopup {
public:
    engine::Ref<engine::Image> rewardSprite;
    engine::Ref<engine::Text> titleLabel;
    engine::Ref<engine::Text> rewardAmount;
    // "1st place!", when the screen shows the place.
    engine::Ref<engine::Text> placeLabel;
    std::function<void()> onClaim; // set by the screen controller for one claim

    void Setup(std::shared_ptr<RaceEvent> race) override;
    // Closes the race, hands the reward to the feature's claim listeners (who pay it) and hides.
    void ClaimReward();
    const RewardData& Reward() const { return _reward; }

    static void describe(engine::Fields<RaceEventRewardPopup>& f);

private:
    RewardData _reward;
    bool _hasReward = false;
};

} // namespace Ludra::Race::UI
