#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace tweentest {

// A world with one object to tween, stepped by whole frames of a fixed length.
struct TweenTest : ::testing::Test {
    engine::World world;
    engine::GameObject& object = engine::GameObject::create("tweened");
    engine::Transform& transform = object.transform();

    void frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) world.frame(seconds);
    }
    // Frames of `seconds` until `done` holds; the number taken, or -1 after `limit`.
    template <class Done> int framesUntil(Done done, double seconds = 0.1, int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            world.frame(seconds);
            if (done()) return frame;
        }
        return -1;
    }
};

inline void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace tweentest
