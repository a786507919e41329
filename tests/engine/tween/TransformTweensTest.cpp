/*
 * Checks tweens that move, turn, scale, punch and shake a Transform, or send it along a path. Most
 * tests start a tween, advance frames and compare the result with a value worked out by hand;
 * punches and shakes are also watched through onUpdate, because their bounds must hold on every
 * update and not just at the end. Frames last 0.1 s by default, and the punch and shake tests
 * mostly pass 1/60 s for finer sampling. A tolerance of 0.0f asks for an exact return or arrival.
 */
#include "TweenFixture.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace engine;
using tweentest::expectNear;
using tweentest::TweenTest;

// Same rotation, whichever sign the quaternion has.
void expectSameRotation(const glm::quat& actual, const glm::quat& expected, const char* what) {
    // The dot product is the cosine of half the angle between the rotations, so a tolerance of
    // 1e-5 lets through a difference of about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected))), 1.0f, 1e-5f) << what;
}

TEST_F(TweenTest, FullTurnsInterpolateTheAnglesAndShortestTakesTheShortWay) {
    struct Case {
        const char* name;
        RotateMode mode;
        glm::vec3 to;
        float expectedZAtHalfTime;
    };
    const Case cases[] = {
        {"full turn", RotateMode::FastBeyond360, {0, 0, 360}, 180},
        {"two full turns", RotateMode::FastBeyond360, {0, 0, 720}, 0}, // half way is one whole turn
        {"shortest to 360 does not move", RotateMode::Shortest, {0, 0, 360}, 0},
        {"shortest to 270 turns back by 90", RotateMode::Shortest, {0, 0, 270}, -45},
        {"beyond 360 to 270 turns forward", RotateMode::FastBeyond360, {0, 0, 270}, 135},
    };
    for (const Case& c : cases) {
        Transform& turned = GameObject::create(c.name).transform();
        float maxAngleSeen = 0;
        tween::localRotate(turned, c.to, 2.0f, c.mode).ease(Ease::Linear).onUpdate([&] {
            maxAngleSeen = std::max(maxAngleSeen, math::angle(turned.localRotation(), math::identity()));
        });
        frames(10);
        expectSameRotation(turned.localRotation(), math::euler(0, 0, c.expectedZAtHalfTime), c.name);
        frames(10);
        expectSameRotation(turned.localRotation(), math::euler(c.to), c.name);
        // A whole turn ends where it began, so the end rotation cannot show that anything moved.
        // The widest angle seen can: one turn in 2 s advances 18 degrees a frame and passes
        // through 180.
        if (c.mode == RotateMode::FastBeyond360 && c.to.z >= 360) {
            EXPECT_GT(maxAngleSeen, 170.0f) << c.name;
        }
    }
}

TEST_F(TweenTest, ARelativeFullTurnLoopKeepsTurning) {
    transform.setRotation(math::euler(0, 30, 0));
    tween::rotate(transform, {0, 360, 0}, 2.0f, RotateMode::FastBeyond360)
        .relative()
        .ease(Ease::Linear)
        .loops(-1, LoopType::Restart);
    // After 0.5 s of 2 s the turn has added 90 to the starting 30 degrees. Twenty frames later is
    // one whole loop on, so the same 120 is expected.
    frames(5);
    expectSameRotation(transform.rotation(), math::euler(0, 120, 0), "a quarter turn in");
    frames(20);
    expectSameRotation(transform.rotation(), math::euler(0, 120, 0), "a quarter turn into the second loop");
}

TEST_F(TweenTest, PunchStaysWithinItsStrengthAndReturnsToTheStartScale) {
    transform.setLocalScale(glm::vec3(2.0f));
    // Both extremes are offsets from the start scale of 2, not scales, so 0 means no swing yet.
    float highest = 0;
    float lowest = 0;
    tween::punchScale(transform, glm::vec3(0.2f), 0.3f, 10, 1.0f).onUpdate([&] {
        highest = std::max(highest, transform.localScale().x - 2.0f);
        lowest = std::min(lowest, transform.localScale().x - 2.0f);
        EXPECT_FLOAT_EQ(transform.localScale().x, transform.localScale().y);
    });
    frames(20, 1.0 / 60.0);
    EXPECT_LE(highest, 0.2f + 1e-5f);
    EXPECT_GT(highest, 0.15f);
    EXPECT_LT(lowest, -0.05f); // full elasticity swings back past the start
    expectNear(transform.localScale(), glm::vec3(2.0f), 0.0f);
}

TEST_F(TweenTest, ANewPunchAfterRewindingTheOldOneEndsOnTheOriginalScale) {
    auto punch = [&] {
        // The rewind must come first. A punch ends on the scale it started from, so starting one
        // in the middle of another would make the displaced scale permanent. On the first call
        // there is nothing to rewind.
        tween::rewindById(1);
        tween::punchScale(transform, glm::vec3(0.3f), 0.25f, 10, 5.0f).id(1);
    };
    punch();
    frames(2, 1.0 / 60.0);
    EXPECT_NE(transform.localScale().x, 1.0f);
    punch();
    frames(30, 1.0 / 60.0);
    expectNear(transform.localScale(), glm::vec3(1.0f), 0.0f);
}

TEST_F(TweenTest, ALoopingPunchIsBackOnItsStartAtEveryLoopEnd) {
    // InOutSine is 0.5 at half time, so the ease does not shift the peak of the single swing: 1 +
    // 0.05 = 1.05 at 0.5 s. The later check at 2 s falls on the end of the second loop.
    tween::punchScale(transform, glm::vec3(0.05f), 1.0f, 1, 0.5f).loops(-1).ease(Ease::InOutSine);
    frames(5);
    EXPECT_NEAR(transform.localScale().x, 1.05f, 1e-5f); // one swing: out at half time
    frames(15);
    expectNear(transform.localScale(), glm::vec3(1.0f), 1e-5f);
}

TEST_F(TweenTest, ShakeStartsAndEndsOnTheOriginalPositionAndStaysWithinItsStrength) {
    struct Case {
        const char* name;
        glm::vec3 strength;
        bool snapping;
        bool fadeOut;
    };
    const Case cases[] = {
        {"camera shake", glm::vec3(0.3f), false, true},
        {"one axis", glm::vec3(0.35f, 0, 0), false, true},
        {"no fade", glm::vec3(0.5f, 0.2f, 0.1f), false, false},
        {"snapping", glm::vec3(3.0f), true, true},
    };
    for (const Case& c : cases) {
        Transform& shaken = GameObject::create(c.name).transform();
        // Whole numbers matter for the snapping case, which expects whole positions during the
        // shake and exactly this point at the end.
        const glm::vec3 start(1, 2, 3);
        shaken.setLocalPosition(start);
        glm::vec3 largest(0.0f);
        tween::shakePosition(shaken, 0.5f, c.strength, 10, 15.0f, c.snapping, c.fadeOut).onUpdate([&] {
            const glm::vec3 offset = glm::abs(shaken.localPosition() - start);
            largest = glm::max(largest, offset);
            for (int axis = 0; axis < 3; ++axis) {
                // The limit applies to each axis separately, so in the one-axis case y and z, with
                // strength 0, must stay in place.
                EXPECT_LE(offset[axis], c.strength[axis] + 1e-5f) << c.name << ", axis " << axis;
                if (c.snapping) {
                    EXPECT_FLOAT_EQ(shaken.localPosition()[axis], std::round(shaken.localPosition()[axis])) << c.name;
                }
            }
        });
        frames(40, 1.0 / 60.0);
        // A shake that never moved would pass every upper limit, so some real movement is required
        // too.
        EXPECT_GT(glm::length(largest), 0.05f) << c.name;
        expectNear(shaken.localPosition(), start, 0.0f);
    }
}

TEST_F(TweenTest, RotationShakeEndsOnTheStartRotation) {
    const glm::quat start = math::euler(10, 20, 30);
    transform.setLocalRotation(start);
    float widest = 0;
    tween::shakeRotation(transform, 0.4f, glm::vec3(0, 0, 8), 10, 90.0f).onUpdate([&] {
        // The angle is measured from the tilted start rotation, so it holds only what the shake
        // adds, at most 8 degrees.
        widest = std::max(widest, math::angle(transform.localRotation(), start));
    });
    frames(30, 1.0 / 60.0);
    EXPECT_LE(widest, 8.0f + 1e-3f);
    EXPECT_GT(widest, 1.0f);
    expectSameRotation(transform.localRotation(), start, "after the shake");
}

TEST_F(TweenTest, PathRunsTheSegmentsAtASteadySpeed) {
    tween::path(transform, {{1, 0, 0}, {1, 3, 0}}, 2.0f).ease(Ease::Linear).loops(-1, LoopType::Yoyo);
    // 4 units in 2 s, there and back.
    struct Step {
        int frames;
        glm::vec3 expected;
    };
    // The speed is 0.2 units a frame whatever the segment length. Two frames give 0.4, and three
    // more reach the corner at 1. After the far end at frame 20, four frames back cover 0.8, from
    // y = 3 to 2.2.
    const Step steps[] = {{2, {0.4f, 0, 0}}, {3, {1, 0, 0}}, {5, {1, 1, 0}},
                          {10, {1, 3, 0}}, {4, {1, 2.2f, 0}}, {11, {1, 0, 0}}};
    double time = 0;
    for (const Step& step : steps) {
        frames(step.frames);
        time += step.frames * 0.1;
        SCOPED_TRACE(time);
        expectNear(transform.position(), step.expected);
    }
}

// Each tween may write only its own axis. If one wrote the whole position, it would overwrite the
// others' progress or disturb x after its move ended at 0.2 s.
TEST_F(TweenTest, SingleAxisTweensOnOneTransformRunSideBySide) {
    tween::moveX(transform, 1.0f, 0.2f);
    tween::moveY(transform, 2.0f, 0.4f);
    tween::moveZ(transform, 3.0f, 0.6f);
    frames(2);
    EXPECT_FLOAT_EQ(transform.position().x, 1.0f);
    frames(4);
    expectNear(transform.position(), {1, 2, 3}, 0.0f);
}

TEST_F(TweenTest, LocalAndWorldTweensUnderAParent) {
    GameObject& parent = GameObject::create("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale(glm::vec3(2.0f));
    transform.setParent(&parent.transform(), false);
    tween::localMove(transform, {1, 1, 1}, 0.2f);
    frames(2);
    expectNear(transform.localPosition(), {1, 1, 1});
    // World position is the parent's position plus its scale times the local position: 10 + 2 * 1
    // = 12 on x and 0 + 2 * 1 = 2 on y and z.
    expectNear(transform.position(), {12, 2, 2});
    tween::move(transform, {0, 0, 0}, 0.2f);
    tween::scale(transform, 0.5f, 0.2f);
    frames(2);
    expectNear(transform.position(), {0, 0, 0});
    // The scale tween sets the local scale, so 0.5 under a parent scaled by 2 gives 1 in the
    // world.
    expectNear(transform.lossyScale(), glm::vec3(1.0f));
}

} // namespace
