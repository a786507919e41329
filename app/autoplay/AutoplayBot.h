#pragma once
#include "engine/core/Random.h"
#include "engine/input/TouchFeed.h"

#include <cstdint>

// Plays the runner with one finger, the way a player would: presses once the start prompt shows,
// drags towards a lane it picks, changes lanes now and then, and sometimes lifts the finger and puts
// it down elsewhere. It reads the game only to see the prompt and where the boat is, to pick how far
// to drag; everything it does goes through the touch feed.
class AutoplayBot {
public:
    explicit AutoplayBot(std::uint64_t seed);

    // Called once per frame before the touch list is published; `time` is unscaled seconds of the run.
    void drive(double time, engine::TouchFeed& feed);

    // The lane centre the bot steers for (for tests and the report).
    float laneGoal() const { return laneX_; }

private:
    enum class State { Idle, WaitingToPress, Steering, Lifted };

    void idle(double time);
    void press(double time, engine::TouchFeed& feed, float atX);
    void steer(double time, engine::TouchFeed& feed);
    void chooseLane(double time);
    void planDrag();
    void lift(double time, engine::TouchFeed& feed);
    void release(engine::TouchFeed& feed);

    static constexpr int kFinger = 0;

    engine::Rng rng_;
    State state_ = State::Idle;
    double nextActionTime_ = 0;  // press, next lane change or re-grip
    double lastTime_ = 0;
    float frameSeconds_ = 0;
    glm::vec2 finger_{0.0f};
    float fingerGoalX_ = 0;      // pixels
    float remainingDragX_ = 0;   // pixels still to drag after a re-grip
    float laneX_ = 0;            // world x the bot wants the boat at
    float dragSpeed_ = 900;      // pixels per second
};
