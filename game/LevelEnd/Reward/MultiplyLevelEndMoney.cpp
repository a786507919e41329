/*
 * Runs the claim on a multiplier screen, from the moving bar to the way out of the level. The bar
 * keeps updating the multiplier until Multiply freezes it and starts a rewarded video; the reward
 * leads to the payout, while a video closed without one reopens the claim. Payout and refusal both
 * end in GoToNextScene. The flags for claiming, paid and leaving guard each step, since ad
 * callbacks, coin events, timers and taps can arrive in varying order.
 */
#include "LevelEnd/Reward/MultiplyLevelEndMoney.h"

#include "LevelEnd/Reward/FinishUI.h"
#include "Project/Finish/UICrosshair.h"
#include "Project/Finish/UIMultiplier.h"
#include "Quirn/Coins/CoinsManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/Flow/Utils.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/services/PublishingSdk.h"

#include <algorithm>

ENGINE_COMPONENT(MultiplyLevelEndMoney, "MultiplyLevelEndMoney");

using Quirn::Common::CoinsManager;
using Quirn::Common::GameManager;

namespace {

constexpr float kVideoDelay = 0.2f;
constexpr float kLeaveDelay = 1.0f;

Quirn::Common::LevelManager* levelManagerOfTheScene() { return GameManager::Instance()->levelManager.get(); }

// Going through FinishUI keeps its once-only rule and raises its event with the screen name. The
// level manager is called directly only in scenes without a FinishUI.
void leaveTheLevel(const std::string& screen) {
    if (FinishUI* finish = FinishUI::Find()) {
        finish->Leave(screen);
        return;
    }
    if (auto* levelManager = levelManagerOfTheScene()) levelManager->GotoNextSceneFail();
    else engine::log::error("MultiplyLevelEndMoney: the level has no level manager to leave through");
}

} // namespace

void MultiplyLevelEndMoney::describe(engine::Fields<MultiplyLevelEndMoney>& f) {
    f.field("crosshair", &MultiplyLevelEndMoney::crosshair);
    f.field("mult", &MultiplyLevelEndMoney::mult);
    f.field("multMoney", &MultiplyLevelEndMoney::multMoney);
    f.field("button", &MultiplyLevelEndMoney::button);
    f.field("noThanksButton", &MultiplyLevelEndMoney::noThanksButton);
    f.field("rewardSound", &MultiplyLevelEndMoney::rewardSound);
    f.field("screen", &MultiplyLevelEndMoney::screen);
    f.method("Multiply", &MultiplyLevelEndMoney::Multiply);
    f.method("GoToNextScene", &MultiplyLevelEndMoney::GoToNextScene);
}

void MultiplyLevelEndMoney::onCreate() {
    UIMultiplier::uiMultiplierEvent.add(this, &MultiplyLevelEndMoney::ChangeMultiplier);
    // Closed ads of every kind come through here; AdClosed itself drops those that arrive while no
    // claim is pending.
    _closedListener = engine::PublishingSdk::instance().adClosed.add(*this, [this](engine::AdKind) { AdClosed(); });
}

void MultiplyLevelEndMoney::onEnable() {
    RewardedOffer::onEnable();
    if (!button) button = gameObject().getComponent<engine::Button>();
    // Worked out afresh on each enable, so showing the screen again cannot unlock a claim in
    // progress.
    if (button) button->interactable = !_claiming && !_leaving && VideoAvailable();
    if (auto* levelManager = levelManagerOfTheScene()) _money = levelManager->_levelMoney;
    ShowMultiplier();
}

// The stored multiplier is 0 until the bar first reports, which counts as 1 here; a 3 stays 3.
float MultiplyLevelEndMoney::ClaimMultiplier() const { return std::max(1.0f, _multiplier); }

void MultiplyLevelEndMoney::ChangeMultiplier(float multiplier) {
    // Once claimed, the bar has stopped where the player chose.
    if (_claiming || _paid || _leaving) return;
    _multiplier = multiplier;
    ShowMultiplier();
}

void MultiplyLevelEndMoney::ShowMultiplier() {
    const float shown = ClaimMultiplier();
    // This is the total, not the extra: 200 earned at 3 shows 600.
    if (multMoney) multMoney->setText(Quirn::Common::Utils::FormatNumber(_money * shown));
    if (mult) mult->setText("<incr>" + UIMultiplier::Label(shown) + "X</incr>");
}

void MultiplyLevelEndMoney::Multiply() {
    // One claim at a time: a second tap before the video starts would ask for a second video.
    if (_claiming || _paid || _leaving || !VideoAvailable()) return;
    _claiming = true;
    if (button) button->interactable = false;
    startRoutine(Claim());
}

engine::Routine MultiplyLevelEndMoney::Claim() {
    // The crosshair is stopped before the wait, so it rests where the player tapped while the
    // video is on its way.
    if (crosshair) crosshair->KillSequence();
    co_await engine::wait::seconds(kVideoDelay);
    // From here on Leave goes straight out without reporting a declined video.
    _showedAds = true;
    // A video that does not start is handled like one closed early, which releases the claim
    // button.
    if (!ShowVideo(PLACEMENT_NAME)) AdClosed();
}

// A video closed without its reward: the player may claim again (at the multiplier already chosen)
// or go on without it.
void MultiplyLevelEndMoney::AdClosed() {
    if (!_claiming || _paid || _leaving) return;
    _claiming = false;
    if (button) button->interactable = VideoAvailable();
}

void MultiplyLevelEndMoney::MultiplyAfterAd(const std::string& placement) {
    // The claiming flag is deliberately left out of this test: a reward that arrives after the
    // close event, which clears that flag, still pays. The paid flag keeps a repeated reward from
    // paying twice.
    if (placement != PLACEMENT_NAME || _paid || _leaving) return;
    _paid = true;
    LockButtons();
    const float multiplier = ClaimMultiplier();
    // The level's money is already counted once, so only the rest is added: 200 at 3 gives 400,
    // and a multiplier of 1 gives 0.
    const float extra = _money * (multiplier - 1.0f);
    multipliedEvent.raise(multiplier, _money, extra);
    if (rewardSound) rewardSound->play();
    PayExtra(extra);
}

void MultiplyLevelEndMoney::PayExtra(float extra) {
    engine::GameObject* holder = engine::GameObject::findWithTag("CoinsManager");
    CoinsManager* coins = holder ? holder->getComponent<CoinsManager>() : nullptr;
    if (!coins) {
        engine::log::warn("MultiplyLevelEndMoney: no CoinsManager; crediting {} at once", extra);
        if (auto* levelManager = levelManagerOfTheScene()) levelManager->UpdateResource(0, extra);
        else GameManager::Instance()->IncreaseResource(0, extra);
        GoToNextScene();
        return;
    }
    // Whichever coin shower lands first sends the player on; the extra is paid in full either way,
    // since an interrupted shower still credits its amount.
    _coinsListener = CoinsManager::coinsCollectedEvent.add(*this, [this] {
        CoinsManager::coinsCollectedEvent.remove(_coinsListener);
        GoToNextScene();
    });
    // The coin value grows with the sum to limit how many fly: an extra of 1999 uses coins of 500,
    // and 2000 uses coins of 2000.
    coins->AddCoinsAnimate(extra, extra < static_cast<float>(kLargeCoin) ? kSmallCoin : kLargeCoin);
    startRoutine(LeaveIfTheCoinsNeverLand());
}

// A shower cut short (its coins manager switched off or removed) still pays but never announces it.
engine::Routine MultiplyLevelEndMoney::LeaveIfTheCoinsNeverLand() {
    co_await engine::wait::seconds(kCoinsTimeout);
    GoToNextScene();
}

void MultiplyLevelEndMoney::LockButtons() {
    if (button) button->interactable = false;
    if (noThanksButton) noThanksButton->interactable = false;
}

void MultiplyLevelEndMoney::GoToNextScene() {
    // The refusal button, the landed coins and the timeout can all end up here; the first one
    // starts the departure and the rest are ignored.
    if (_leaving) return;
    _leaving = true;
    LockButtons();
    startRoutine(Leave());
}

engine::Routine MultiplyLevelEndMoney::Leave() {
    co_await engine::wait::seconds(kLeaveDelay);
    if (_showedAds) {
        leaveTheLevel(screen);
        co_return;
    }
    // The callback may run after this object is gone, so it holds a checked reference and its own
    // copy of the screen name instead of a bare this.
    engine::PublishingSdk::instance().notifyDeclinedRewardedVideo(
        [owner = engine::Ref<MultiplyLevelEndMoney>(this), screen = screen] {
            if (owner) leaveTheLevel(screen);
        });
}
