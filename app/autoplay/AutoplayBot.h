#pragma once
#include "app/autoplay/BotProfile.h"
#include "app/autoplay/CubeColumnPicker.h"
#include "app/autoplay/FightBot.h"
#include "engine/core/Random.h"
#include "engine/input/TouchFeed.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
}

// Plays the runner with one finger, the way a sensible player would: answers the offers that pop up
// before a run (watching the video when one is offered, closing the panel otherwise), presses once the
// start prompt shows, reads the course ahead (the values on the gates, the packs, the buckets' lit
// gates, which barrier is up) and drags towards the better gate of each pair and through the packs.
// During the run it taps the double-shot button when it can. Everything it does goes through the
// touch feed; it reads the game only to see what a player sees on the screen.
class AutoplayBot {
public:
    explicit AutoplayBot(std::uint64_t seed, BotProfile profile = {});

    // Called once per frame before the touch list is published; `time` is unscaled seconds of the run.
    void drive(double time, engine::TouchFeed& feed);

    // The lateral spot the bot steers for (for tests and the report).
    float laneGoal() const { return laneX_; }
    // What it is steering for ("money 3000", "pack", "avoid obstacle -6000", "barrier"...).
    const std::string& intent() const { return intent_; }

private:
    enum class State { Idle, WaitingToPress, Steering, Lifted };

    void idle(double time);
    void press(double time, engine::TouchFeed& feed, float atX);
    void steer(double time, engine::TouchFeed& feed);
    void chooseLane(double time);
    // Near the finish strip: steers for its weakest column of cubes, the one its shots can clear.
    bool chooseStripColumn(glm::vec3 boat);
    void planDrag();
    void lift(double time, engine::TouchFeed& feed);
    void release(engine::TouchFeed& feed);
    // Offers and buttons: a tap with a second finger, down one frame and up a few frames later.
    bool tapOffers(double time, engine::TouchFeed& feed);
    bool tap(double time, engine::TouchFeed& feed, engine::Button& button);

    static constexpr int kFinger = 0;
    static constexpr int kTapFinger = 2; // finger 1 is the race bot's

    // How far ahead the strip's cubes draw the bot to their weakest column.
    static constexpr float kStripLookAhead = 50.0f;

    // Whether it takes the better gate of the row at `rowZ`: decided once per row, as a player does.
    bool takesTheBetterGate(float rowZ);

    BotProfile profile_;
    FightBot fight_;
    CubeColumnPicker strip_;
    // Objects are remembered by instance id: a later object may live where a destroyed one did.
    std::uint64_t stripScene_ = 0; // the boat of the level whose strip the picker remembers
    engine::Rng rng_;
    State state_ = State::Idle;
    double nextActionTime_ = 0;  // press, next lane decision or re-grip
    double lastTime_ = 0;
    float frameSeconds_ = 0;
    glm::vec2 finger_{0.0f};
    float fingerGoalX_ = 0;      // pixels
    float remainingDragX_ = 0;   // pixels still to drag after a re-grip
    float laneX_ = 0;            // world x the bot wants the boat at
    float dragSpeed_ = 900;      // pixels per second
    std::string intent_;
    float decidedRowZ_ = -1e9f; // the row the gate decision below is for
    bool betterForRow_ = true;
    double tapUpTime_ = -1;      // the tapping finger lifts then
    double nextTapTime_ = 0;     // taps are a moment apart, as a player's are
    std::uint64_t triedWatching_ = 0; // the offer (or stage of one) whose video button was already tapped
    // With no offer up it looks again only after a glance: finding the panels visits every object.
    static constexpr double kGlance = 0.25;
    double lookForOffersAt_ = 0;
};
