#include "app/autoplay/AutoplayBot.h"

#include "Runner/Boat/InputManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Lane centres of the course: the middle and the two sides where paired gates stand.
constexpr std::array<float, 3> kLanes{-3.0f, 0.0f, 3.0f};
constexpr float kEdgeMargin = 0.06f; // fraction of the screen width a finger keeps from the edges

bool promptShowing() {
    const InputManager* input = InputManager::Instance();
    return input && input->IsReady() && !input->IsStarted();
}

bool runnerActive() {
    const PlayerController* player = PlayerController::Instance();
    const InputManager* input = InputManager::Instance();
    return player && player->isActiveAndEnabled() && input && input->IsStarted();
}

float screenWidth() { return static_cast<float>(std::max(1, engine::Input::screenWidth())); }
float screenHeight() { return static_cast<float>(std::max(1, engine::Input::screenHeight())); }

// Pixels of drag that move the boat's target by `worldDelta`.
float dragFor(float worldDelta) {
    const PlayerController* player = PlayerController::Instance();
    const InputManager* input = InputManager::Instance();
    const float courseWidth = 2.0f * std::max(0.5f, player ? player->MaxXPosition() : 5.0f);
    const float sensitivity = std::max(0.1f, input ? input->InputSensitivity() : 1.5f);
    return worldDelta * screenWidth() / (courseWidth * sensitivity);
}

} // namespace

AutoplayBot::AutoplayBot(std::uint64_t seed) : rng_(seed) {}

void AutoplayBot::drive(double time, engine::TouchFeed& feed) {
    frameSeconds_ = static_cast<float>(std::clamp(time - lastTime_, 0.0, 0.1));
    lastTime_ = time;
    switch (state_) {
    case State::Idle:
        if (promptShowing()) idle(time);
        break;
    case State::WaitingToPress:
        if (!promptShowing() && !runnerActive()) {
            state_ = State::Idle;
            break;
        }
        if (time >= nextActionTime_) press(time, feed, rng_.range(0.35f, 0.65f) * screenWidth());
        break;
    case State::Steering:
        if (!runnerActive() && !promptShowing()) {
            release(feed);
            break;
        }
        steer(time, feed);
        break;
    case State::Lifted:
        if (!runnerActive()) {
            state_ = State::Idle;
            break;
        }
        if (time >= nextActionTime_) {
            // Put the finger down where the rest of the drag fits on the screen.
            const float low = kEdgeMargin * screenWidth(), high = (1.0f - kEdgeMargin) * screenWidth();
            float at = remainingDragX_ > 0 ? rng_.range(low, low + 0.3f * screenWidth())
                     : remainingDragX_ < 0 ? rng_.range(high - 0.3f * screenWidth(), high)
                                           : rng_.range(0.3f, 0.7f) * screenWidth();
            press(time, feed, at);
            fingerGoalX_ = std::clamp(at + remainingDragX_, low, high);
            remainingDragX_ = 0;
        }
        break;
    }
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
    fingerGoalX_ = finger_.x;
    dragSpeed_ = rng_.range(500.0f, 1400.0f);
    state_ = State::Steering;
    nextActionTime_ = time + rng_.range(0.6f, 1.5f);
}

void AutoplayBot::steer(double time, engine::TouchFeed& feed) {
    const bool arrived = std::abs(fingerGoalX_ - finger_.x) < 1.0f;
    if (arrived && remainingDragX_ != 0.0f) {
        lift(time, feed); // the screen edge: re-grip to finish the drag
        return;
    }
    if (arrived && time >= nextActionTime_) {
        if (rng_.value() < 0.15f) {
            lift(time, feed);
            return;
        }
        chooseLane(time);
    }
    const float step = dragSpeed_ * frameSeconds_;
    finger_.x += std::clamp(fingerGoalX_ - finger_.x, -step, step);
    finger_.y += rng_.range(-1.5f, 1.5f); // a finger never holds perfectly still
    finger_.y = std::clamp(finger_.y, 0.3f * screenHeight(), 0.55f * screenHeight());
    feed.move(kFinger, finger_);
}

void AutoplayBot::chooseLane(double time) {
    laneX_ = kLanes[static_cast<std::size_t>(rng_.range(0, static_cast<int>(kLanes.size())))];
    laneX_ += rng_.range(-0.4f, 0.4f);
    planDrag();
    nextActionTime_ = time + rng_.range(1.2f, 4.0f);
}

void AutoplayBot::planDrag() {
    const PlayerController* player = PlayerController::Instance();
    const float boatX = player ? player->transform().position().x : 0.0f;
    const float drag = dragFor(laneX_ - boatX);
    const float low = kEdgeMargin * screenWidth(), high = (1.0f - kEdgeMargin) * screenWidth();
    const float goal = finger_.x + drag;
    fingerGoalX_ = std::clamp(goal, low, high);
    remainingDragX_ = goal - fingerGoalX_; // what the screen edge leaves for a re-grip
}

void AutoplayBot::lift(double time, engine::TouchFeed& feed) {
    feed.release(kFinger, finger_);
    state_ = State::Lifted;
    nextActionTime_ = time + rng_.range(0.15f, 0.6f);
}

void AutoplayBot::release(engine::TouchFeed& feed) {
    if (feed.isDown(kFinger)) feed.release(kFinger, finger_);
    state_ = State::Idle;
}
