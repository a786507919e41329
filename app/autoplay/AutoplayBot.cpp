/*
 * Plays the runner through touches, as a person would. Each call of drive is offered first to the
 * fight, then to the offer panels, and then to a small state machine that waits for the start
 * prompt, presses, steers, and sometimes lifts the finger and grips again. While steering,
 * chooseLane picks a position on the course, planDrag turns it into a finger goal in pixels, and
 * steer moves the finger there at a limited speed. Steering and tapping use separate fingers, so a
 * button can be tapped in mid-drag. Delays and aims are drawn from one seeded generator, so adding
 * or removing a draw shifts those after it.
 */
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/ScreenSize.h"

#include "app/autoplay/CourseReader.h"
#include "app/autoplay/ShopBot.h"
#include "Project/Offers/AmmoPackUpgrade.h"
#include "Project/Offers/DoubleShootButton.h"
#include "Project/Offers/StackingGateUpgrade.h"
#include "Project/Offers/UpgradeGateUI.h"
#include "Runner/Boat/InputManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/services/PublishingSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Lane centres for when the water ahead asks nothing: the middle and the two sides.
constexpr std::array<float, 3> kLanes{-3.0f, 0.0f, 3.0f};
constexpr float kEdgeMargin = 0.06f; // fraction of the screen width a finger keeps from the edges

// Needs input that is ready but not started, while runnerActive needs it started, so the two do
// not hold together. Both are false when there is no input manager.
bool promptShowing() {
    const InputManager* input = InputManager::Instance();
    return input && input->IsReady() && !input->IsStarted();
}

bool runnerActive() {
    const PlayerController* player = PlayerController::Instance();
    const InputManager* input = InputManager::Instance();
    return player && player->isActiveAndEnabled() && input && input->IsStarted();
}


// Pixels of drag that move the boat's target by `worldDelta`.
float dragFor(float worldDelta) {
    const PlayerController* player = PlayerController::Instance();
    const InputManager* input = InputManager::Instance();
    // With a limit of 5, a sensitivity of 1.5 and a screen 540 wide, one world unit is 540 / (10 *
    // 1.5) = 36 pixels. The lower bounds on both factors keep the division away from zero.
    const float courseWidth = 2.0f * std::max(0.5f, player ? player->MaxXPosition() : 5.0f);
    const float sensitivity = std::max(0.1f, input ? input->InputSensitivity() : 1.5f);
    return worldDelta * screenWidth() / (courseWidth * sensitivity);
}

bool shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

bool usable(const engine::Button* button) {
    return button && button->gameObject().activeInHierarchy() && button->isInteractable();
}

// The panel's other button: "No thanks", "Got it".
engine::Button* dismissButton(const engine::GameObject& panel, const engine::Button* watch) {
    // Takes the first usable button other than the watch button; with none, the result is null and
    // the caller has to wait.
    for (engine::Button* button : panel.getComponentsInChildren<engine::Button>())
        if (button != watch && usable(button)) return button;
    return nullptr;
}

} // namespace

// fight_ is built from the member because the parameter has already been moved from; this relies
// on profile_ being declared before fight_.
AutoplayBot::AutoplayBot(std::uint64_t seed, BotProfile profile)
    : profile_(std::move(profile)), fight_(seed, profile_), rng_(seed) {}

void AutoplayBot::drive(double time, engine::TouchFeed& feed) {
    // Time since the last call, held to 0.1 s: after a pause, or a stretch in which another bot
    // had the touches, the finger must not leap across the screen.
    frameSeconds_ = static_cast<float>(std::clamp(time - lastTime_, 0.0, 0.1));
    lastTime_ = time;
    if (fight_.drive(time, feed)) {
        // A closing screen can come up mid-run (a finish-cube crash): the steering finger lets go.
        if (state_ == State::Steering || state_ == State::Lifted) release(feed);
        state_ = State::Idle;
        return;
    }
    // True means that the tap or an open panel has used up this call, so the steering below is
    // held back.
    if (tapOffers(time, feed)) return;
    ShopBot::beforeRun(promptShowing() && !runnerActive());
    switch (state_) {
    case State::Idle:
        if (promptShowing()) idle(time);
        break;
    case State::WaitingToPress:
        // The prompt went away without a run starting, so there is nothing to press for. If the
        // run did start, the finger still goes down below.
        if (!promptShowing() && !runnerActive()) {
            state_ = State::Idle;
            break;
        }
        if (time >= nextActionTime_) press(time, feed, rng_.range(0.35f, 0.65f) * screenWidth());
        break;
    case State::Steering:
        // The prompt may still be up just after the press, so steering ends when neither the
        // prompt nor the run is there.
        if (!runnerActive() && !promptShowing()) {
            release(feed);
            break;
        }
        steer(time, feed);
        break;
    case State::Lifted:
        // The steering finger is already up in this state, so there is nothing to release.
        if (!runnerActive()) {
            state_ = State::Idle;
            break;
        }
        if (time >= nextActionTime_) {
            // Put the finger down where the rest of the drag fits on the screen.
            const float low = kEdgeMargin * screenWidth(), high = (1.0f - kEdgeMargin) * screenWidth();
            // A drag to the right starts near the left edge and the other way round. On a screen
            // 540 wide, a rightward drag begins between about 32 and 194 pixels.
            float at = remainingDragX_ > 0 ? rng_.range(low, low + 0.3f * screenWidth())
                     : remainingDragX_ < 0 ? rng_.range(high - 0.3f * screenWidth(), high)
                                           : rng_.range(0.3f, 0.7f) * screenWidth();
            // press sets the goal to the touch point, so the rest of the drag has to be added
            // after it.
            press(time, feed, at);
            fingerGoalX_ = std::clamp(at + remainingDragX_, low, high);
            remainingDragX_ = 0;
        }
        break;
    }
}

bool AutoplayBot::tapOffers(double time, engine::TouchFeed& feed) {
    // A negative tapUpTime_ means that no tap is being held. Otherwise the finger stays down until
    // that time, and then a short gap is set before the next tap.
    if (tapUpTime_ >= 0) {
        if (time >= tapUpTime_) {
            feed.release(kTapFinger);
            tapUpTime_ = -1;
            nextTapTime_ = time + rng_.range(0.3f, 0.7f);
        }
        return state_ != State::Steering; // the steering finger carries on meanwhile
    }
    // The wait is renewed at the end of a look that found no panel, so an open panel is looked at
    // again on the next call.
    if (time < lookForOffersAt_) return false;
    if (engine::UiSystem* ui = engine::UiSystem::current()) ui->layoutIfStale();
    const bool video = engine::PublishingSdk::instance().isRewardedVideoAvailable();
    // A panel over the screen: watch its video once if one is offered, else close it.
    auto answer = [&](std::uint64_t offer, engine::GameObject& panel, engine::Button* watch) {
        // Between taps the panel still counts as handled, which keeps the steering from pressing
        // through it.
        if (time < nextTapTime_) return true;
        // The offer's id is remembered before the tap, so a panel that is still open at the next
        // look is closed instead of having its video tried again.
        if (video && profile_.takesOffers && usable(watch) && triedWatching_ != offer) {
            triedWatching_ = offer;
            return tap(time, feed, *watch);
        }
        if (engine::Button* close = dismissButton(panel, watch)) return tap(time, feed, *close);
        // With no button to press yet, keep waiting in front of the panel.
        return true;
    };
    if (UpgradeGateUI* upgrade = engine::findObjectOfType<UpgradeGateUI>(); upgrade && shown(&upgrade->gameObject()))
        return answer(upgrade->instanceId(), upgrade->gameObject(), upgrade->upgradeButton.get());
    if (AmmoPackUpgrade* packs = engine::findObjectOfType<AmmoPackUpgrade>(); packs && shown(packs->panel.get()))
        return answer(packs->instanceId(), *packs->panel, packs->button.get());
    if (StackingGateUpgrade* gates = engine::findObjectOfType<StackingGateUpgrade>(); gates && shown(gates->panel.get()))
        return answer(gates->instanceId(), *gates->panel, gates->button.get());
    // In the run: the double (then triple) shot, tried once each, a little after the start.
    if (runnerActive() && time >= nextTapTime_)
        if (DoubleShootButton* volley = engine::findObjectOfType<DoubleShootButton>();
            volley && video && profile_.takesOffers && usable(volley->button.get())) {
            // One button sells two offers in turn. The component's id stands for the double shot
            // and the button's id for the triple, so trying the first does not block the second.
            const std::uint64_t stage = volley->BoughtDouble() ? volley->button->instanceId() : volley->instanceId();
            if (triedWatching_ != stage) {
                triedWatching_ = stage;
                // The result is ignored, and false is returned below, because this button is
                // tapped during the run while steering carries on.
                tap(time, feed, *volley->button);
            }
        }
    lookForOffersAt_ = time + kGlance;
    return false;
}

bool AutoplayBot::tap(double time, engine::TouchFeed& feed, engine::Button& button) {
    glm::vec3 corners[4];
    engine::ensureRectTransform(button.gameObject()).worldCorners(corners);
    // Corners 0 and 2 are opposite ones; min and max put them in order whichever way the axes run.
    const glm::vec2 low = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
    const glm::vec2 high = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
    // Stays 30% away from each side: a button from 200 to 300 is hit between 230 and 270.
    const glm::vec2 at{rng_.range(low.x + 0.3f * (high.x - low.x), high.x - 0.3f * (high.x - low.x)),
                       rng_.range(low.y + 0.3f * (high.y - low.y), high.y - 0.3f * (high.y - low.y))};
    feed.press(kTapFinger, at);
    // Just the press happens here; tapOffers lifts the finger on a later call.
    tapUpTime_ = time + rng_.range(0.05f, 0.12f);
    return true;
}

void AutoplayBot::idle(double time) {
    // A player needs a moment to notice the prompt.
    state_ = State::WaitingToPress;
    nextActionTime_ = time + rng_.range(0.2f, 0.7f);
}

void AutoplayBot::press(double time, engine::TouchFeed& feed, float atX) {
    // Mid-screen, clear of the HUD at the top and the buttons at the bottom.
    finger_ = {atX, rng_.range(0.35f, 0.5f) * screenHeight()};
    feed.press(kFinger, finger_);
    // With the goal at the touch point, the finger holds its place until the first lane choice,
    // 0.15 to 0.35 s later.
    fingerGoalX_ = finger_.x;
    dragSpeed_ = rng_.range(700.0f, 1500.0f);
    state_ = State::Steering;
    nextActionTime_ = time + rng_.range(0.15f, 0.35f);
}

void AutoplayBot::steer(double time, engine::TouchFeed& feed) {
    const bool arrived = std::abs(fingerGoalX_ - finger_.x) < 1.0f;
    // The goal was cut off at the screen edge. This comes before any new lane choice, which would
    // overwrite the part of the drag still owed.
    if (arrived && remainingDragX_ != 0.0f) {
        lift(time, feed); // the screen edge: re-grip to finish the drag
        return;
    }
    if (time >= nextActionTime_) {
        // The draw is made once per decision, and just when the finger has arrived, so the chance
        // does not depend on the frame rate alone.
        if (arrived && rng_.value() < 0.02f) {
            lift(time, feed); // now and then a finger comes off and goes down again
            return;
        }
        chooseLane(time);
    }
    // At 1200 pixels per second and 1/60 s per frame the finger moves at most 20 pixels.
    const float step = dragSpeed_ * frameSeconds_;
    finger_.x += std::clamp(fingerGoalX_ - finger_.x, -step, step);
    finger_.y += rng_.range(-1.5f, 1.5f); // a finger never holds perfectly still
    finger_.y = std::clamp(finger_.y, 0.3f * screenHeight(), 0.55f * screenHeight());
    feed.move(kFinger, finger_);
}

bool AutoplayBot::takesTheBetterGate(float rowZ) {
    if (profile_.betterGateShare >= 1.0f) return true; // no draw: the skilled bot's run stays as it was
    // A row is decided once and the answer kept while it comes nearer, or the boat would waver
    // between gates at each new choice. Rows within 0.5 of each other in z count as the same one.
    if (std::abs(rowZ - decidedRowZ_) > 0.5f) {
        decidedRowZ_ = rowZ;
        betterForRow_ = rng_.value() < profile_.betterGateShare;
    }
    return betterForRow_;
}

// Tries the finish strip first, then what the course ahead offers, and otherwise cruises. Each
// branch sets laneX_, the intent and the time of the next decision before planDrag turns the lane
// into a drag.
void AutoplayBot::chooseLane(double time) {
    const PlayerController* player = PlayerController::Instance();
    const glm::vec3 boat = player ? player->transform().position() : glm::vec3(0.0f);
    // The player's instance id stands for the scene: a new player means a new strip, so the old
    // column choice is dropped.
    if (const std::uint64_t scene = player ? player->instanceId() : 0; scene != stripScene_) {
        strip_.reset();
        stripScene_ = scene;
    }
    if (chooseStripColumn(boat)) {
        nextActionTime_ = time + rng_.range(0.15f, 0.3f);
    } else if (auto choice = CourseReader::choose(boat.x, boat.z)) {
        if (!takesTheBetterGate(choice->z)) choice = CourseReader::chooseWorse(boat.x, boat.z);
        // A player's aim is good, not perfect.
        const CourseReader::Choice clear = CourseReader::keepClear(*choice, boat.x, boat.z);
        laneX_ = clear.x + rng_.range(-0.25f, 0.25f);
        intent_ = clear.what;
        nextActionTime_ = time + rng_.range(0.15f, 0.3f);
    } else {
        // A new lane is drawn when something else has just ended, such as a gate. While cruising
        // or avoiding something, the last lane is kept, so the boat does not wander at each
        // decision.
        if (intent_ != "cruise" && intent_ != "dodge shell" && intent_ != "avoid mud")
            laneX_ = kLanes[static_cast<std::size_t>(rng_.range(0, static_cast<int>(kLanes.size())))];
        const CourseReader::Choice clear = CourseReader::keepClear({laneX_, boat.z, "cruise"}, boat.x, boat.z);
        laneX_ = clear.x;
        intent_ = clear.what;
        // Open water is looked at again after 0.4 to 0.9 s; an obstacle being avoided needs a
        // fresh look within 0.3 s.
        nextActionTime_ = time + rng_.range(clear.what == "cruise" ? 0.4f : 0.15f, clear.what == "cruise" ? 0.9f : 0.3f);
    }
    planDrag();
}

bool AutoplayBot::chooseStripColumn(glm::vec3 boat) {
    const std::vector<CubeColumnPicker::Cube> cubes = CubeColumnPicker::sceneCubes();
    const bool stripAhead = std::any_of(cubes.begin(), cubes.end(), [&](const CubeColumnPicker::Cube& cube) {
        return cube.z > boat.z && cube.z < boat.z + kStripLookAhead;
    });
    // laneX_ and intent_ are still untouched here, so chooseLane can go on to its other choices.
    if (!stripAhead) return false;
    laneX_ = strip_.steerFor(cubes, boat.x, boat.z) + rng_.range(-0.15f, 0.15f);
    intent_ = "finish strip";
    return true;
}

void AutoplayBot::planDrag() {
    const PlayerController* player = PlayerController::Instance();
    // The finger moves the boat's target, so the drag is measured from where the target is.
    const float from = player ? player->TargetPosition() : 0.0f;
    // The part of the old drag not yet made is taken off, since the goal below already contains
    // it. With 36 pixels per unit, a lane 3 units away needs 108: a finger at 300 with its goal at
    // 350 gets 58 more, ending at 408.
    const float drag = dragFor(laneX_ - from) - (fingerGoalX_ - finger_.x);
    const float low = kEdgeMargin * screenWidth(), high = (1.0f - kEdgeMargin) * screenWidth();
    const float goal = fingerGoalX_ + drag;
    fingerGoalX_ = std::clamp(goal, low, high);
    // On a screen 540 wide the right limit is 507.6, so a goal of 558 leaves 50.4 pixels for the
    // next grip.
    remainingDragX_ = goal - fingerGoalX_; // what the screen edge leaves for a re-grip
}

// remainingDragX_ is left as it is, because the Lifted state uses it to choose where the finger
// goes down again.
void AutoplayBot::lift(double time, engine::TouchFeed& feed) {
    feed.release(kFinger, finger_);
    state_ = State::Lifted;
    nextActionTime_ = time + rng_.range(0.15f, 0.5f);
}

// Lets go of both fingers, checking each first because either may be up already. Clearing
// tapUpTime_ stops tapOffers from releasing the tap finger a second time.
void AutoplayBot::release(engine::TouchFeed& feed) {
    if (feed.isDown(kFinger)) feed.release(kFinger, finger_);
    if (feed.isDown(kTapFinger)) feed.release(kTapFinger);
    tapUpTime_ = -1;
    state_ = State::Idle;
}
