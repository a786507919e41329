#pragma once
#include "Project/Offers/RewardedOffer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

class UICrosshair;

// The claim button of a multiplier screen: the crosshair sweeps over the bar's segments, a claim
// stops it and, after a rewarded video under "End_Level_Winning", pays the level's money again times
// (multiplier − 1), so the level pays money × multiplier in all. Claimed or not, the level is left.
class MultiplyLevelEndMoney : public RewardedOffer {
public:
    static constexpr const char* PLACEMENT_NAME = "End_Level_Winning";
    // One flying coin stands for this much: small extras, large extras.
    static constexpr int kSmallCoin = 500;
    static constexpr int kLargeCoin = 2000;
    // Seconds the coin shower may take before the player is sent on without waiting for it.
    static constexpr float kCoinsTimeout = 4.0f;

    // The multiplied reward is being paid: the multiplier, the level's money and the extra paid.
    static inline engine::OwnedEvent<MultiplyLevelEndMoney, float, float, float> multipliedEvent;

    engine::Ref<UICrosshair> crosshair;
    engine::Ref<engine::Text> mult;
    engine::Ref<engine::Text> multMoney;
    // Empty: the button on this object. The screen's no-thanks button, locked once the player chose.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<engine::AudioSource> rewardSound;
    // The screen name the level is left from (see FinishUI).
    std::string screen = "reward";

    static void describe(engine::Fields<MultiplyLevelEndMoney>& f);

    void ChangeMultiplier(float multiplier);
    void Multiply();
    void MultiplyAfterAd(const std::string& placement);
    void GoToNextScene();

    // The multiplier a claim pays: never below 1, so a claim can only add money.
    float ClaimMultiplier() const;
    float Money() const { return _money; }
    bool ShowedAds() const { return _showedAds; }
    bool Leaving() const { return _leaving; }

protected:
    void onCreate() override;
    void onEnable() override;
    void OnRewarded(const std::string& placement) override { MultiplyAfterAd(placement); }

private:
    engine::Routine Claim();
    engine::Routine Leave();
    engine::Routine LeaveIfTheCoinsNeverLand();
    void PayExtra(float extra);
    void AdClosed();
    void LockButtons();
    void ShowMultiplier();

    float _multiplier = 0.0f;
    float _money = 0.0f;
    bool _showedAds = false;
    bool _claiming = false;
    bool _paid = false;
    bool _leaving = false;
    engine::ListenerId _coinsListener;
    engine::ListenerId _closedListener;
};
