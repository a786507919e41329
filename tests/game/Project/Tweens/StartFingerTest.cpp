/*
 * Checks that StartFinger moves its local x steadily from 0 to maxX in two seconds and back in two
 * more, over and over.
 */
#include "Project/Tweens/StartFinger.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

TEST(StartFinger, SwingsToMaxXAndBackEveryTwoSeconds) {
    engine::World world;
    auto& finger = engine::GameObject::create("Hand").addComponent<StartFinger>();
    finger.maxX = 60.0f;
    // After the first frame the checkpoints fall at 1, 2, 4 and 5 seconds.
    const struct {
        int frames;
        float x;
    } checkpoints[] = {{61, 30.0f}, {60, 60.0f}, {120, 0.0f}, {60, 30.0f}}; // made in the first frame, moves from the next
    for (const auto& checkpoint : checkpoints) {
        for (int i = 0; i < checkpoint.frames; ++i) world.frame(1.0 / 60);
        EXPECT_NEAR(finger.transform().localPosition().x, checkpoint.x, 1e-3f);
    }
}
