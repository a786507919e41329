/*
 * Checks that a camera shake moves its object away from rest, stays within the given strength on
 * each axis and ends back at the starting position. One table drives both the call without
 * arguments and the call with explicit ones, each in a fresh world stepped at 60 frames per
 * second.
 */
#include "Quirn/Feedback/CameraShake.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Quirn::Common::CameraShake;

TEST(CameraShake, ShakesAlongItsStrengthAndSettlesBackAfterTheDuration) {
    const struct {
        const char* name;
        bool defaults;
        float duration;
        glm::vec3 strength;
    } cases[] = {{"defaults", true, 0.25f, {0, 0, 1}}, {"given", false, 0.5f, {2, 0, 0}}};
    for (const auto& c : cases) {
        engine::World world;
        auto& shake = engine::GameObject::create("ShootingCamera").addComponent<CameraShake>();
        const glm::vec3 rest(1, 6, 302);
        shake.transform().setPosition(rest);
        if (c.defaults) shake.Shake();
        else shake.Shake(c.duration, c.strength);
        float furthest = 0;
        // 0.25 s gives 15 frames and 0.5 s gives 30. The loop stops one frame short, so every
        // sampled offset falls inside the shake.
        const int frames = static_cast<int>(std::lround(c.duration * 60));
        for (int i = 0; i < frames - 1; ++i) {
            world.frame(1.0 / 60);
            const glm::vec3 offset = shake.transform().position() - rest;
            // Strength limits each axis on its own, so an axis with strength 0 may move only by
            // the tolerance.
            for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(offset[axis]), c.strength[axis] + 1e-4f) << c.name;
            furthest = std::max(furthest, glm::length(offset));
        }
        EXPECT_GT(furthest, 0.1f) << c.name;
        // The first frame completes the duration; the second leaves a margin for rounding in the
        // summed frame times.
        world.frame(1.0 / 60);
        world.frame(1.0 / 60);
        EXPECT_NEAR(glm::distance(shake.transform().position(), rest), 0.0f, 1e-5f) << c.name;
    }
}

} // namespace
