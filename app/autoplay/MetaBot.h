#pragma once
#include "app/autoplay/ScreenTap.h"
#include "engine/core/Random.h"
#include "engine/input/TouchFeed.h"

#include <cstdint>
#include <optional>

namespace engine {
class GameObject;
}

// Answers the screens at the start of a level as a player would, with its own finger: claims a rank
// (free in the first level, by video when one can be watched, else closes the offer), waits while a
// rank's progress fills, and waits out the line of monsters after one has fallen. GameRunner calls it
// before the other bots each frame; while it is busy their fingers wait. A rank screen that another
// screen covers (an offer opened at the same level start) is not busy: that screen is theirs to answer.
class MetaBot {
public:
    static constexpr int kFinger = 3;

    explicit MetaBot(std::uint64_t seed);

    // Once per frame before the touch list is published; true while one of its screens shows.
    bool drive(double time, engine::TouchFeed& feed);

    int claims() const { return claims_; }

private:
    engine::GameObject* nextTarget(bool& busy);

    static constexpr double kGlance = 0.25;

    engine::Rng rng_;
    autoplay::TapFinger finger_{kFinger, 0.4f, 1.0f};
    double lookAgainAt_ = 0;
    int claims_ = 0;
};
