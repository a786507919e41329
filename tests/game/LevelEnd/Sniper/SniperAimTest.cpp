// The scope's aim: a drag sets the target within the limits and the aim eases towards it.
#include "LevelEnd/Sniper/SniperAim.h"

#include <gtest/gtest.h>

namespace {

constexpr int kAimScreenWidth = 1080;
constexpr float kAimFrame = 1.0f / 60;

TEST(SniperAim, ResetPutsAimAndTargetsBackToTheRestingYawAndPitch) {
    SniperAim aim;
    aim.Drag({300, -200}, kAimScreenWidth, 15.0f, kAimFrame);
    aim.Reset(7.0f);
    EXPECT_EQ(aim.Yaw(), 7.0f);
    EXPECT_EQ(aim.TargetYaw(), 7.0f);
    EXPECT_EQ(aim.Pitch(), SniperAim::kRestingPitch);
    EXPECT_EQ(aim.TargetPitch(), SniperAim::kRestingPitch);
}

TEST(SniperAim, AFarDragStopsEachTargetAtTheLimitAndTheAimFollowsNoFurther) {
    struct Case {
        glm::vec2 drag;
        float yaw, pitch; // the targets' end
    };
    const Case cases[] = {
        {{400, 0}, SniperAim::kLimit, SniperAim::kRestingPitch},
        {{-400, 0}, -SniperAim::kLimit, SniperAim::kRestingPitch},
        {{0, 400}, 0.0f, SniperAim::kLimit},
        {{0, -400}, 0.0f, -SniperAim::kLimit},
        {{-400, 400}, -SniperAim::kLimit, SniperAim::kLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drag.x << ", " << c.drag.y);
        SniperAim aim;
        aim.Reset(0.0f);
        for (int frame = 0; frame < 600; ++frame) aim.Drag(c.drag, kAimScreenWidth, 15.0f, kAimFrame);
        EXPECT_EQ(aim.TargetYaw(), c.yaw);
        EXPECT_EQ(aim.TargetPitch(), c.pitch);
        EXPECT_NEAR(aim.Yaw(), c.yaw, 1e-3f) << "the aim reaches its target";
        EXPECT_NEAR(aim.Pitch(), c.pitch, 1e-3f);
        EXPECT_LE(std::abs(aim.Yaw()), SniperAim::kLimit);
        EXPECT_LE(std::abs(aim.Pitch()), SniperAim::kLimit);
    }
}

TEST(SniperAim, TheAimMovesAtMostOneFramesStepTowardsItsTargetAndANarrowScreenTurnsFaster) {
    SniperAim aim;
    aim.Reset(0.0f);
    // 108 px at speed 15: the frame's share, 108·15/60, is more than the whole way, and the step
    // stops at one degree short of the 4.4° target.
    aim.Drag({108, 0}, kAimScreenWidth, 15.0f, kAimFrame);
    EXPECT_FLOAT_EQ(aim.TargetYaw(), 108.0f / kAimScreenWidth * 0.55f * 80.0f);
    EXPECT_FLOAT_EQ(aim.Yaw(), 1.0f);
    // A slow drag moves the fraction of the way it is given.
    SniperAim slow;
    slow.Reset(0.0f);
    slow.Drag({2, 0}, kAimScreenWidth, 15.0f, kAimFrame);
    const float target = 2.0f / kAimScreenWidth * 0.55f * 80.0f;
    EXPECT_FLOAT_EQ(slow.Yaw(), target * 0.5f) << "a step of 2·15/60 = 0.5 of the way";
    // The same drag on half the width sets twice the turn; a zero width counts as one pixel.
    SniperAim narrow;
    narrow.Reset(0.0f);
    narrow.Drag({2, 0}, kAimScreenWidth / 2, 15.0f, kAimFrame);
    EXPECT_FLOAT_EQ(narrow.TargetYaw(), 2.0f * target);
    SniperAim none;
    none.Reset(0.0f);
    none.Drag({0.01f, 0}, 0, 15.0f, kAimFrame);
    EXPECT_FLOAT_EQ(none.TargetYaw(), 0.01f * 0.55f * 80.0f);
}

} // namespace
