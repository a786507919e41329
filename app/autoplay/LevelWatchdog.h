#pragma once
#include <string>

namespace engine {
class World;
}

// Fails an autoplay run whose scene goes on past a bound without the game moving on: no level takes
// that long when it can be played, so one that does is a dead end, not a long level. The time is the
// real game clock, unscaled, so a level stuck with its clock stopped is caught too.
class LevelWatchdog {
public:
    // Far beyond the longest level a bot plays (a fight of every shot, with revives).
    static constexpr double kBoundSeconds = 900.0;

    explicit LevelWatchdog(double boundSeconds = kBoundSeconds) : bound_(boundSeconds) {}

    // Once per frame, after World::frame. False from the frame the scene has run past the bound on
    // (the first such frame logs an error naming the level and what state it is stuck in).
    bool observe(const engine::World& world);

    // The message of the failure; empty while none.
    const std::string& failure() const { return failure_; }

    // The state the scene is in: runner or fight, the monster, the end screen, the clock.
    static std::string describe(const engine::World& world);

private:
    double bound_;
    std::string scene_;
    double sceneLoadTime_ = -1;
    double since_ = 0;
    std::string failure_;
};
