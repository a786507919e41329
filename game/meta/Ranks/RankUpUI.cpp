/*
 * Runs the rank offer from the start of a level until it closes. `onStart` launches a routine that
 * waits for the rank manager, then `SetUI` picks a step from the level number and the level of the
 * last claim. Most steps go on to `FillThen`, which animates the badge and only then reveals the
 * buttons. The claim handlers pass the request to the rank manager and close the screen. Closing
 * deactivates the object, and `onDisable` then sends the badge to its corner unless
 * `_rankUISwitch` was cleared first.
 */
#include "meta/Ranks/RankUpUI.h"

#include "Project/Offers/RewardedOffer.h"
#include "Quirn/State/GameManager.h"
#include "Runner/Boat/InputManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WidgetTweens.h"
#include "meta/MonsterProgress/MonsterProgression.h"
#include "meta/Ranks/RankManager.h"

#include <algorithm>
#include <sstream>

ENGINE_COMPONENT(RankUpUI, "RankUpUI");

void RankUpUI::describe(engine::Fields<RankUpUI>& f) {
    f.field("rankName", &RankUpUI::rankName);
    f.field("rankParent", &RankUpUI::rankParent);
    f.field("rankParentTransformAfterDisabled", &RankUpUI::rankParentTransformAfterDisabled);
    f.field("titleContainer", &RankUpUI::titleContainer);
    f.field("newRankTitleContainer", &RankUpUI::newRankTitleContainer);
    f.field("infoContainer", &RankUpUI::infoContainer);
    f.field("closeButton", &RankUpUI::closeButton);
    f.field("claimButtonAds", &RankUpUI::claimButtonAds);
    f.field("claimButton", &RankUpUI::claimButton);
    f.field("rankImage", &RankUpUI::rankImage);
    f.field("rankBG", &RankUpUI::rankBG);
    f.field("oldRate", &RankUpUI::oldRate);
    f.field("oldRange", &RankUpUI::oldRange);
    f.field("oldPower", &RankUpUI::oldPower);
    f.field("newRate", &RankUpUI::newRate);
    f.field("newRange", &RankUpUI::newRange);
    f.field("newPower", &RankUpUI::newPower);
    f.method("FirstRankUp", &RankUpUI::FirstRankUp);
    f.method("FirstRankUpTEST", &RankUpUI::FirstRankUpTEST);
    f.method("ClaimWithVideo", &RankUpUI::ClaimWithVideo);
    f.method("Close", &RankUpUI::Close);
}

namespace {

// A bonus as the ladder gives it, in general decimal form ("1", "1.5").
std::string Decimal(float value) {
    // Default stream formatting rounds to six significant digits, so 0.1f reads "0.1" and not its
    // longer binary value.
    std::ostringstream text;
    text << value;
    return text.str();
}

void Show(engine::Text* text, const std::string& value) {
    if (text) text->setText(value);
}

} // namespace

// With a last claim in level 4 the next is due in 8: levels 5 to 7 are Progress, 8 is Due, 9 is
// OverdueOffer, 10 is OverdueSkip, 11 offers again. Level 1 is tested first, because with no claim
// yet (0) it would otherwise count as Progress towards 4.
RankUpUI::Step RankUpUI::StepFor(int level, int lastRankUpLevel) {
    const int due = lastRankUpLevel + RankManager::RANK_UP_LEVEL;
    if (level == 1) return Step::FirstLevel;
    if (level == due) return Step::Due;
    if (level < due) return Step::Progress; // a claim stored "in the future" counts as progress too
    // Overdue offers come every other level. As RANK_UP_LEVEL is even, the first level past due
    // lies at an odd distance (4 + 1 = 5) and so makes an offer; an odd constant would turn that
    // first level into a skip.
    return (level - lastRankUpLevel) % 2 != 0 ? Step::OverdueOffer : Step::OverdueSkip;
}

RankUpUI::Fill RankUpUI::FillFor(Step step, int level, int lastRankUpLevel) {
    const float share = 1.0f / RankManager::RANK_UP_LEVEL;
    const float due = static_cast<float>(lastRankUpLevel + RankManager::RANK_UP_LEVEL);
    Fill fill;
    switch (step) {
    case Step::FirstLevel: fill = {0.0f, 1.0f}; break;
    case Step::Due: fill = {(static_cast<float>(level) - 1.0f) / due, 1.0f}; break;
    case Step::Progress:
        // Each level since the claim is worth a quarter: after a claim in level 4, level 6 fills
        // from (6 - 4 - 1) * 0.25 = 0.25 to 0.5.
        fill = {static_cast<float>(level - lastRankUpLevel - 1) * share, static_cast<float>(level - lastRankUpLevel) * share};
        break;
    case Step::OverdueOffer:
    case Step::OverdueSkip: fill = {1.0f, 1.0f}; break;
    }
    // Needed for Progress when the stored claim is not behind the level: level 4 with a claim in 4
    // gives -0.25 to 0, and a later claim makes both ends negative. Both cases show an empty
    // badge.
    fill.from = std::clamp(fill.from, 0.0f, 1.0f);
    fill.to = std::clamp(fill.to, 0.0f, 1.0f);
    return fill;
}

void RankUpUI::onStart() {
    // The run's first touch (anywhere but on the screen's buttons) puts the offer away with the start screen.
    InputManager::gameStartedEvent.add(this, &RankUpUI::Close);
    startRoutine(WaitForRankThenShow());
}

engine::Routine RankUpUI::WaitForRankThenShow() {
    _rankManager = RankManager::Instance();
    // A level without a rank manager has no rank to offer, so the screen closes before any
    // waiting.
    if (!_rankManager) {
        Close();
        co_return;
    }
    // The screen reads the rank the level's first boat-type event set, and waits for the line of
    // monsters to finish when a monster has just fallen.
    co_await engine::wait::nextFrame();
    // The wait spans frames, so the manager is tested again before `Ready()` is called on it. The
    // monster display is looked up on each check, which also catches one that appears after the
    // wait began.
    co_await engine::wait::until([this] {
        const MonsterProgression* monsters = engine::findObjectOfType<MonsterProgression>();
        return !_rankManager || (_rankManager->Ready() && !(monsters && monsters->Showing()));
    });
    if (!_rankManager) co_return;
    SetUI(_rankManager->GetNextRank());
}

void RankUpUI::onUpdate() {
    // The offer belongs to the start screen: when that goes (the run has begun), so does the offer.
    const InputManager* input = InputManager::Instance();
    // Null when there is no input manager, no start object or no parent above it; this check then
    // leaves the offer open.
    const engine::Transform* startScreen = input && input->start ? input->start->transform().parent() : nullptr;
    if (startScreen && !startScreen->gameObject().activeInHierarchy()) Close();
}

// Slots left unassigned in the layout are passed over, so callers need not test each container.
void RankUpUI::SetActive(engine::GameObject* object, bool active) {
    if (object) object->setActive(active);
}

void RankUpUI::SetActive(engine::Button* button, bool active) {
    if (button) button->gameObject().setActive(active);
}

// Needs a next rank: `SetUI` returns before this call when there is none. The current rank may be
// missing, and the old bonuses then read "0".
void RankUpUI::ShowValues() {
    const RankScriptable::Rank* current = _rankManager->GetCurrentRank();
    const RankScriptable::Rank* next = _rankManager->GetNextRank();
    Show(oldRate.get(), current ? Decimal(current->rateIncrease) : "0");
    Show(oldRange.get(), current ? Decimal(current->rangeIncrease) : "0");
    Show(oldPower.get(), current ? Decimal(current->powerIncrease) : "0");
    Show(newRate.get(), Decimal(next->rateIncrease));
    Show(newRange.get(), Decimal(next->rangeIncrease));
    Show(newPower.get(), Decimal(next->powerIncrease));
    if (!current) return;
    const engine::Color white = engine::Color::white();
    // White marks a bonus the next rank leaves unchanged; the others keep the colour the layout
    // gave them. Exact comparison works here because both numbers are read from the ladder and not
    // computed.
    if (newRate && next->rateIncrease == current->rateIncrease) newRate->color = white;
    if (newRange && next->rangeIncrease == current->rangeIncrease) newRange->color = white;
    if (newPower && next->powerIncrease == current->powerIncrease) newPower->color = white;
}

void RankUpUI::SetUI(const RankScriptable::Rank* next) {
    if (!next) {
        // The flag has to be cleared before `Close()`, since `onDisable` reads it when the object
        // goes inactive.
        _rankUISwitch = false; // nothing left to climb: the badge stays where it is
        Close();
        return;
    }
    Show(rankName.get(), next->name);
    ShowValues();
    if (rankImage) {
        rankImage->setFillAmount(0.0f);
        rankImage->sprite = next->image;
    }
    if (rankBG) rankBG->sprite = next->image;

    const int level = Quirn::Common::GameManager::Instance()->playCounter;
    const int last = _rankManager->LastRankUpLevel();
    const Step step = StepFor(level, last);
    const Fill fill = FillFor(step, level, last);
    // A skipped level raises no event and leaves `_showing` at Nothing, so a report can tell it
    // from a level with an offer.
    if (step == Step::OverdueSkip) {
        _rankUISwitch = false;
        Close();
        return;
    }
    if (step == Step::OverdueOffer) {
        // An overdue rank has already filled its badge in earlier levels, so it stands full at
        // once and the claim is offered without the fill routine.
        if (rankImage) rankImage->setFillAmount(fill.to);
        OfferVideoClaim();
        // The offer is there again; so is the way past it, whatever the screen was left with.
        SetActive(closeButton.get(), true);
        _showing = Showing::VideoClaim;
        shownEvent.raise(_showing);
        return;
    }
    // Everything that can be pressed stays hidden while the badge fills; `FillThen` brings back
    // what the step needs, so a claim cannot be made before the animation ends.
    SetActive(closeButton.get(), false);
    SetActive(infoContainer.get(), false);
    SetActive(titleContainer.get(), false);
    SetActive(claimButtonAds.get(), false);
    SetActive(claimButton.get(), false);
    if (step == Step::Progress) SetActive(newRankTitleContainer.get(), true);
    _showing = step == Step::FirstLevel ? Showing::FreeClaim : step == Step::Due ? Showing::VideoClaim : Showing::Progress;
    // Raised as the fill starts, so listeners learn the outcome about two seconds before the
    // buttons appear.
    shownEvent.raise(_showing);
    startRoutine(FillThen(fill, step));
}

engine::Routine RankUpUI::FillThen(Fill fill, Step step) {
    if (rankImage) {
        rankImage->setFillAmount(fill.from);
        co_await engine::tween::waitForCompletion(engine::tween::fillAmount(*rankImage, fill.to, kFillSeconds));
    } else {
        // Without a badge image the same time passes, which keeps the buttons on the same
        // schedule.
        co_await engine::wait::seconds(kFillSeconds);
    }
    switch (step) {
    case Step::FirstLevel:
        // The close button stays hidden in the first level: `SetUI` turned it off and only the Due
        // branch turns it on here.
        SetActive(claimButton.get(), true);
        SetActive(infoContainer.get(), true);
        SetActive(titleContainer.get(), true);
        break;
    case Step::Due:
        OfferVideoClaim();
        SetActive(closeButton.get(), true);
        SetActive(infoContainer.get(), true);
        SetActive(titleContainer.get(), true);
        break;
    case Step::Progress:
        // Progress has no buttons, so the screen puts itself away one second after the two-second
        // fill.
        co_await engine::wait::seconds(kProgressCloseDelay);
        Close();
        break;
    // Both overdue steps return from `SetUI` before this routine is started.
    default: break;
    }
}

void RankUpUI::OfferVideoClaim() {
    if (!claimButtonAds) return;
    claimButtonAds->gameObject().setActive(true);
    // Availability is read at the moment the button is shown; without a video the button is
    // visible but cannot be pressed.
    claimButtonAds->interactable = RewardedOffer::VideoAvailable();
}

void RankUpUI::FirstRankUp() {
    if (_rankManager) _rankManager->RankUp();
    Close();
}

// Unlike the two claim handlers, this leaves the screen open.
void RankUpUI::FirstRankUpTEST() {
    if (_rankManager) _rankManager->RankUpPublic();
}

// The screen can close straight after asking, because the reward arrives through
// `RankManager::OnRewarded`, which needs nothing from this object.
void RankUpUI::ClaimWithVideo() {
    if (_rankManager) _rankManager->RankUp();
    Close();
}

void RankUpUI::Close() { gameObject().setActive(false); }

void RankUpUI::onDisable() {
    if (!_rankUISwitch || !rankParent || !rankParentTransformAfterDisabled) return;
    // The badge changes parent before it moves, so it no longer depends on the closing screen and
    // the zero target means the origin of its new parent. The move takes 0.75 seconds and the
    // shrink to 0.35 a full second, so it is still shrinking when it arrives.
    engine::Transform& badge = rankParent->transform();
    badge.setParent(rankParentTransformAfterDisabled.get(), true);
    engine::tween::localMove(badge, glm::vec3(0.0f), 0.75f);
    engine::tween::scale(badge, 0.35f, 1.0f);
}
