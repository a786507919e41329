#pragma once
#include "engine/core/Random.h"
#include "engine/input/TouchFeed.h"

#include <cstdint>

// Plays the monster fight the way a player would: once the scope is ready it picks a chunk of the
// monster it can see through the scope, holds to zoom, drags the aim onto it over a human moment,
// releases to fire, and taps the finish screen away. Everything goes through the touch feed.
class FightBot {
public:
    explicit FightBot(std::uint64_t seed);

    // True while the fight has the finger (the runner's bot then stays out of the way).
    bool drive(double time, engine::TouchFeed& feed);

    int shotsFired() const { return shots_; }

private:
    enum class State { Waiting, Zooming, Aiming, Tapping };

    bool pickTarget();
    void aim(double time, engine::TouchFeed& feed);

    static constexpr int kFinger = 0;

    engine::Rng rng_;
    State state_ = State::Waiting;
    double nextActionTime_ = 0;
    double releaseBy_ = 0;
    glm::vec2 finger_{0.0f};
    glm::vec3 target_{0.0f};
    int shots_ = 0;
    float wiggle_ = 1.0f;
};
