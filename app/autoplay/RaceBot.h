#pragma once
#include "app/autoplay/ScreenTap.h"
#include "engine/core/Random.h"
#include "engine/input/TouchFeed.h"

#include <cstdint>
#include <optional>

namespace engine {
class GameObject;
}

// Plays the race the way a player would, with its own finger: joins a race it is offered (from the
// join screen, or from the icon when the screen was closed), watches the rivals being found, reads
// the standings for a moment and closes them, and on the start screen opens a finished race to claim
// its prize. It reads the screens only to see which one shows and where its buttons are; every tap
// goes through the touch feed. AutoplayBot calls it first each frame and holds its own finger while
// it is busy.
class RaceBot {
public:
    static constexpr int kFinger = 1;

    explicit RaceBot(std::uint64_t seed);

    // Once per frame before the touch list is published; true while a race screen is open or the
    // bot is about to tap (the runner's finger should wait then).
    bool drive(double time, engine::TouchFeed& feed);

    int joins() const { return joins_; }
    int claims() const { return claims_; }

private:
    // The button the current screen wants pressed, or the icon to open; nothing to do: empty.
    engine::GameObject* nextTarget(bool& busy);

    // With nothing to do it looks at the screen again only after a glance: finding the race's screens
    // means visiting every object, and a fight scene holds thousands. The race's screens open on the
    // start screen; elsewhere a longer glance is enough.
    static constexpr double kGlance = 0.25;
    static constexpr double kGlanceWhilePlaying = 1.0;

    engine::Rng rng_;
    autoplay::TapFinger finger_{kFinger, 0.4f, 1.1f}; // a player needs a moment to read
    double lookAgainAt_ = 0;
    int joins_ = 0;
    int claims_ = 0;
};
