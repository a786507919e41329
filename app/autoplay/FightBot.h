#pragma once
#include "app/autoplay/BotProfile.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/input/TouchFeed.h"

#include <cstdint>

class FinishUI;
class SniperController;

// Plays the monster fight the way a player would. Everything goes through the touch feed.
// - Aiming: once the scope is ready (after a look of 0.3–0.8 s) it picks a chunk of the monster it can
//   see (the first thing a ray from the scope meets), holds to zoom, drags the aim onto it as far as a
//   finger goes in a frame, and releases 0.7–1.4 s after the press once on target (or 1.5 s later).
//   A scope found zoomed in with no finger on it (a lift that came before the zoom was done) is
//   pressed again and aimed the same way.
// - Rings and shields: a multiplier ring the scope can see is aimed at before any chunk; the monster is
//   aimed at where it shows around its shield walls, and through a wall only where none of it shows.
// - Boosters: with a rewarded video available, a booster button on screen is tapped before aiming.
// - Sinking: on the losing screen it taps "ReviveButton" once per level when a rewarded video can be
//   watched (--ads watch), else, or when the boat sinks again, "ContinueButton".
// - Reward: on the reward screen it taps "ClaimButton" kClaimDelay seconds after the screen shows when
//   a video can be watched (the point of the sweep it claims at), once per level, and waits while the
//   video is on; with no video, or once a video was closed without its reward (the button is offered
//   again), it taps "NoThanksButton" kDeclineDelay seconds later.
// - A closing screen with none of these buttons is tapped away mid-screen.
// Buttons are found by object name below the fight's screens (FinishUI) and must be active and
// interactable; a tap lands on the centre of
// the button's rectangle, down one frame and up the next.
class FightBot {
public:
    explicit FightBot(std::uint64_t seed, BotProfile profile = {});

    // True while the fight has the finger (the runner's bot then stays out of the way).
    bool drive(double time, engine::TouchFeed& feed);

    int shotsFired() const { return shots_; }
    int revivesTapped() const { return revives_; }
    int boostersTapped() const { return boosters_; }

    static constexpr double kButtonDelay = 0.6;  // a player reads a screen before tapping it
    static constexpr double kClaimDelay = 1.5;   // the reward's sweep has run this long when claimed
    static constexpr double kDeclineDelay = 1.0;

private:
    enum class State { Waiting, Zooming, Aiming };

    // The fight's screens: true while one of their buttons is the finger's business.
    bool tapScreens(double time, engine::TouchFeed& feed);
    void tapAt(const glm::vec2& at, engine::TouchFeed& feed);

    // The scene's sniper and fight screens, looked for again only once gone, and then at most every
    // kGlance: a search visits every object, and a fight scene holds thousands.
    void findTheFight(double time);
    bool pickTarget();
    // A player who misses: now and then the aim lands beside the target, as the profile says.
    void maybeMiss(const glm::vec3& eye);
    bool ringInView(const glm::vec3& eye);
    bool tapBooster(engine::TouchFeed& feed);
    void takeUpTheScope(double time, engine::TouchFeed& feed);
    void aim(double time, engine::TouchFeed& feed);

    static constexpr double kGlance = 0.25;
    static constexpr int kFinger = 0;
    static constexpr int kTapFinger = 3; // screens' buttons: clear of the runner's and the race bot's fingers

    BotProfile profile_;
    engine::Rng rng_;
    State state_ = State::Waiting;
    double nextActionTime_ = 0;
    double releaseBy_ = 0;
    glm::vec2 finger_{0.0f};
    glm::vec3 target_{0.0f};
    int shots_ = 0;
    int revives_ = 0;
    int boosters_ = 0;
    float wiggle_ = 1.0f;
    engine::Ref<SniperController> sniper_;
    engine::Ref<FinishUI> screens_;
    double lookAgainAt_ = 0;
    // By instance id: a later object may live where a destroyed one did.
    std::uint64_t level_ = 0;          // the level's sniper: a new one is a new level
    bool revivedThisLevel_ = false;
    bool claimedThisLevel_ = false;    // a refused video is not asked for again
    bool tapping_ = false;             // the tap finger is down on a button
    std::uint64_t screen_ = 0;         // the screen whose buttons were seen last
    double screenShownAt_ = 0;
};
