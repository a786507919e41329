/*
 * Pins down the transform hierarchy and the rotation and scalar maths beneath it. The transform
 * tests build small parent chains inside a World, change a pose at one level and read the world
 * pose at another, which exposes wrong composition or stale stored values. The maths tests call
 * the free functions directly and fix their conventions: rotation order, the sign of yaw and
 * pitch, and what degenerate input gives.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::GameObject;

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
    engine::World world;
    GameObject& parent = GameObject::create("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = GameObject::create("child");
    child.transform().setPosition({1, 2, 3});
    child.transform().setEulerAngles({0, 45, 0});

    // By default the world pose is kept, so the local one has to absorb the parent's: local yaw
    // becomes 45 - 90 = -45 and local scale 1 / 2 = 0.5.
    child.transform().setParent(&parent.transform());
    expectNear(child.transform().position(), {1, 2, 3});
    expectNear(child.transform().eulerAngles(), {0, 45, 0});
    expectNear(child.transform().lossyScale(), {1, 1, 1});

    parent.transform().setPosition({20, 0, 0});
    // The parent moved 10 along x, so the child goes from 1 to 11; the parent's turn and scale do
    // not enter into a pure move.
    expectNear(child.transform().position(), {11, 2, 3});
}

TEST(Transform, AChangeAboveReachesTheWorldPoseReadBelow) {
    // World rotation and scale are kept between reads; every change above must drop them.
    engine::World world;
    GameObject& root = GameObject::create("root");
    GameObject& middle = GameObject::create("middle");
    GameObject& leaf = GameObject::create("leaf");
    middle.transform().setParent(&root.transform());
    leaf.transform().setParent(&middle.transform());
    // These reads must come before the changes: they give the leaf a chance to store its world
    // rotation and scale, so that a stale value would show below.
    expectNear(leaf.transform().eulerAngles(), {0, 0, 0});
    expectNear(leaf.transform().lossyScale(), {1, 1, 1});

    root.transform().setEulerAngles({0, 30, 0});
    middle.transform().setLocalScale({2, 3, 4});
    expectNear(leaf.transform().eulerAngles(), {0, 30, 0});
    expectNear(leaf.transform().lossyScale(), {2, 3, 4});

    GameObject& other = GameObject::create("other");
    other.transform().setEulerAngles({0, -60, 0});
    // Passing false keeps the local pose instead, so the middle object drops the root's 30 degrees
    // and takes on the new parent's -60.
    middle.transform().setParent(&other.transform(), false);
    // Angles are read back from 0 up to 360, so a yaw of -60 appears as 300.
    expectNear(leaf.transform().eulerAngles(), {0, 300, 0});
}

TEST(Transform, YawTurnsForwardTowardsRight) {
    engine::World world;
    auto& transform = GameObject::create("boat").transform();
    transform.setEulerAngles({0, 90, 0});
    expectNear(transform.forward(), {1, 0, 0});
    transform.setEulerAngles({90, 0, 0});
    // A positive pitch tips the nose down: 90 degrees takes forward from +z to -y.
    expectNear(transform.forward(), {0, -1, 0});
}

TEST(Transform, PointConversionsAreInverse) {
    engine::World world;
    auto& transform = GameObject::create("t").transform();
    transform.setPosition({3, -1, 2});
    // Three different angles and an uneven scale make the order of the steps matter, so an inverse
    // that undoes them in the wrong order misses p.
    transform.setEulerAngles({10, 20, 30});
    transform.setLocalScale({1, 2, 3});
    const glm::vec3 p{0.5f, 4, -7};
    expectNear(transform.inverseTransformPoint(transform.transformPoint(p)), p);
}

TEST(Math, EulerRoundTripsAndFollowsZxyOrder) {
    struct Case {
        glm::vec3 euler;
    };
    for (const Case& c : {Case{{10, 20, 30}}, Case{{350, 5, 180}}, Case{{0, 270, 0}}, Case{{45, 0, 90}}}) {
        const glm::vec3 back = engine::math::eulerAngles(engine::math::euler(c.euler));
        const glm::quat a = engine::math::euler(c.euler), b = engine::math::euler(back);
        // The angles may come back as another triple for the same turn, so rotations are compared.
        // A quaternion and its negative are one rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    // z first, then x, then y: rolling then pitching differs from the other order.
    const glm::quat q = engine::math::euler(90, 0, 90);
    // Rolling 90 takes +x to +y, then pitching 90 takes +y to +z. Pitching first would leave +x
    // alone, and the roll would end at +y.
    expectNear(q * glm::vec3(1, 0, 0), {0, 0, 1});
}

TEST(Math, NormalizeSafeAndApproximately) {
    // A vector too short to give a dependable direction becomes zero, not a unit vector.
    EXPECT_EQ(engine::math::normalizeSafe(glm::vec3(1e-6f, 0, 0)), glm::vec3(0));
    expectNear(engine::math::normalizeSafe(glm::vec3(0, 3, 4)), {0, 0.6f, 0.8f});
    EXPECT_TRUE(engine::math::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(engine::math::approximately(1.0f, 1.0001f));
    EXPECT_TRUE(engine::math::approximately(0.0f, 0.0f));
}

TEST(Math, RotateTowardsStopsAtTheTarget) {
    const glm::quat from = engine::math::identity();
    const glm::quat to = engine::math::euler(0, 90, 0);
    EXPECT_NEAR(engine::math::angle(engine::math::rotateTowards(from, to, 30), from), 30, 1e-3);
    // The two rotations are 90 degrees apart, so a step of 200 must end on the target and not
    // swing past it.
    EXPECT_NEAR(engine::math::angle(engine::math::rotateTowards(from, to, 200), to), 0, 1e-3);
}

TEST(Math, Clamp01ReadsNaNAsZero) {
    struct Case {
        float in, out;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // NaN fails every ordered comparison, so a clamp made only of plain less-than and greater-than
    // tests could let it through.
    for (const Case& c : {Case{nan, 0}, Case{-nan, 0}, Case{inf, 1}, Case{-inf, 0}, Case{0.25f, 0.25f}, Case{-2, 0}})
        EXPECT_EQ(engine::math::clamp01(c.in), c.out) << c.in;
    // A NaN weight counts as 0, which leaves the start value.
    EXPECT_EQ(engine::math::lerp(2.0f, 4.0f, nan), 2.0f);
}

} // namespace
