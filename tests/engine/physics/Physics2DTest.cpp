/*
 * Checks 2D trigger events, shape overlap, torque, inertia and hinge limits by stepping a small
 * world. Objects made by boxAt carry a recorder that appends to the fixture's log, so a test moves
 * things, runs steps and compares the log line by line, which also fixes the order of events. The
 * torque tests read the body and the hinge directly instead.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// Logs trigger events as "receiver enter other". It overrides no collision hooks, so solid
// contacts would leave no line.
class Recorder2D : public Component {
public:
    explicit Recorder2D(Lines& log) : log_(&log) {}
    void onTriggerEnter2D(Collider2D& other) override { log_->push_back(gameObject().name() + " enter " + other.gameObject().name()); }
    void onTriggerExit2D(Collider2D& other) override { log_->push_back(gameObject().name() + " exit " + other.gameObject().name()); }

private:
    // Points at the fixture's log, so recorders on all objects write into one ordered list.
    Lines* log_;
};

class Physics2D : public ::testing::Test {
protected:
    // The layer table is global; resetting it keeps names and pairs set by other tests out of
    // these.
    Physics2D() { Layers::reset(); }
    void steps(int count) {
        // Each frame advances by exactly the fixed delta, so one frame stands for one physics
        // step.
        for (int i = 0; i < count; ++i) world.frame(world.clock().fixedDeltaTime);
    }
    GameObject& boxAt(const std::string& name, glm::vec2 position, glm::vec2 size, bool trigger) {
        GameObject& object = GameObject::create(name);
        object.transform().setPosition({position, 0});
        object.addComponent<BoxCollider2D>(size).setTrigger(trigger);
        object.addComponent<Recorder2D>(log);
        return object;
    }
    World world;
    Lines log;
};

} // namespace

TEST_F(Physics2D, CrosshairSlidingAcrossCanvasSegmentsEntersAndExitsEachInTurn) {
    // A multiplier bar in canvas units: two 100-wide segments and a kinematic crosshair.
    GameObject& canvas = GameObject::create("canvas");
    canvas.transform().setPosition({540, 960, 0});
    GameObject& left = boxAt("left", {0, 0}, {100, 40}, true);
    GameObject& right = boxAt("right", {0, 0}, {100, 40}, true);
    // Passing false keeps the local values instead of the world pose, so the segments move into
    // the canvas's space. The local positions set next put them at -100 to 0 and 0 to 100.
    left.transform().setParent(&canvas.transform(), false);
    right.transform().setParent(&canvas.transform(), false);
    left.transform().setLocalPosition({-50, 0, 0});
    right.transform().setLocalPosition({50, 0, 0});
    GameObject& crosshair = boxAt("crosshair", {0, 0}, {10, 10}, false);
    crosshair.transform().setParent(&canvas.transform(), false);
    crosshair.addComponent<Rigidbody2D>().setKinematic(true);

    // The crosshair is 10 wide, so its edges never land on a segment border. At x = -110 it ends
    // at -105, still outside; at -90 it is inside; at -10 it covers -15 to -5, only the left
    // segment; at 10 it covers 5 to 15, only the right one.
    for (float x = -130; x <= 130; x += 20) {
        crosshair.transform().setLocalPosition({x, 0, 0});
        steps(1);
    }
    // From x = -10 to x = 10 it leaves the left segment and enters the right one in the same step.
    EXPECT_EQ(log, (Lines{"left enter crosshair", "crosshair enter left", "left exit crosshair", "crosshair exit left",
                          "right enter crosshair", "crosshair enter right", "right exit crosshair", "crosshair exit right"}));
}

// Boxes a and b overlap and one is a trigger, but neither has a body. Boxes c and d overlap and
// both have bodies, but neither is a trigger. An event needs both conditions.
TEST_F(Physics2D, StaticPairsAndSolidPairsStaySilent) {
    boxAt("a", {0, 0}, {1, 1}, true);
    boxAt("b", {0.5f, 0}, {1, 1}, false);
    GameObject& c = boxAt("c", {10, 0}, {1, 1}, false);
    GameObject& d = boxAt("d", {10.5f, 0}, {1, 1}, false);
    c.addComponent<Rigidbody2D>().setKinematic(true);
    d.addComponent<Rigidbody2D>().setKinematic(true);
    steps(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(Physics2D, RotatedBoxAndCircleOverlap) {
    // Half its height is 0.1 when flat, while the mark's lowest point is at 1.8 - 0.2 = 1.6.
    // Turned by 90 degrees the needle reaches up to 2.
    GameObject& needle = boxAt("needle", {0, 0}, {4, 0.2f}, true);
    needle.addComponent<Rigidbody2D>().setKinematic(true);
    GameObject& mark = GameObject::create("mark");
    mark.transform().setPosition({0, 1.8f, 0});
    mark.addComponent<CircleCollider2D>(0.2f);
    steps(1);
    EXPECT_TRUE(log.empty()); // lying flat it does not reach the mark above
    needle.transform().setEulerAngles({0, 0, 90});
    steps(1);
    // The mark has no recorder, so only the needle's side of the pair is logged.
    EXPECT_EQ(log, (Lines{"needle enter mark"}));
}

TEST_F(Physics2D, TorqueTurnsAHingedNeedleUntilItsLimit) {
    GameObject& needle = GameObject::create("needle");
    needle.transform().setPosition({0, 1, 0}); // a 2-tall needle standing on its pin at the origin
    needle.addComponent<BoxCollider2D>(glm::vec2(0.2f, 2.0f));
    Rigidbody2D& body = needle.addComponent<Rigidbody2D>();
    body.setGravityScale(0);
    HingeJoint2D& hinge = needle.addComponent<HingeJoint2D>();
    hinge.setAnchor({0, -1});
    hinge.setUseLimits(true);
    hinge.setLimits({-60, 60});
    // Never set here: it is derived from the pose, the centre at (0, 1) plus the anchor (0, -1).
    EXPECT_EQ(hinge.connectedAnchor(), glm::vec2(0, 0));

    body.addTorque(1.0f);
    steps(1);
    EXPECT_GT(body.angularVelocity(), 0.0f); // positive torque turns counter-clockwise
    // Torque is added again before each step, so the needle is still being pushed when it meets
    // the limit and must be held there.
    for (int i = 0; i < 300; ++i) {
        body.addTorque(1.0f);
        steps(1);
    }
    EXPECT_NEAR(hinge.jointAngle(), 60.0f, 1e-3f);
    // Pinned: the anchor stays on the pin however far it turned.
    const glm::vec3 pin = needle.transform().transformPoint({0, -1, 0});
    EXPECT_NEAR(pin.x, 0.0f, 1e-4f);
    EXPECT_NEAR(pin.y, 0.0f, 1e-4f);

    // Pushing the other way shows that the upper limit does not hold the needle fast and that the
    // lower one works too.
    for (int i = 0; i < 300; ++i) {
        body.addTorque(-1.0f);
        steps(1);
    }
    EXPECT_NEAR(hinge.jointAngle(), -60.0f, 1e-3f);
}

TEST_F(Physics2D, TorqueOnAFreeBodyFollowsItsInertia) {
    GameObject& plate = GameObject::create("plate");
    plate.addComponent<BoxCollider2D>(glm::vec2(2, 2));
    Rigidbody2D& body = plate.addComponent<Rigidbody2D>();
    body.setGravityScale(0);
    body.setAngularDrag(0);
    body.setMass(3);
    // A solid box has inertia m(w² + h²) / 12, here 3 * 8 / 12 = 2.
    EXPECT_NEAR(body.inertia(), 3.0f * (4 + 4) / 12.0f, 1e-5f);
    body.addTorque(2.0f, ForceMode2D::Impulse);
    // The impulse acts at once, without a step: 2 / 2 = 1 radian per second, about 57.3 in the
    // degrees that angularVelocity uses.
    EXPECT_NEAR(body.angularVelocity(), 2.0f / body.inertia() * math::kRadToDeg, 1e-3f);
}

TEST_F(Physics2D, ADisabledColliderEndsItsPairsSilently) {
    boxAt("segment", {0, 0}, {1, 1}, true);
    GameObject& crosshair = boxAt("crosshair", {0, 0}, {1, 1}, false);
    crosshair.addComponent<Rigidbody2D>().setKinematic(true);
    steps(1);
    log.clear();
    crosshair.getComponent<BoxCollider2D>()->setEnabled(false);
    steps(1);
    // Disabling drops the pair without an exit line, so a listener cannot count on enters and
    // exits balancing.
    EXPECT_TRUE(log.empty());
    crosshair.getComponent<BoxCollider2D>()->setEnabled(true);
    steps(1);
    // The pair was forgotten rather than paused, so enabling the collider enters it afresh.
    EXPECT_EQ(log, (Lines{"segment enter crosshair", "crosshair enter segment"}));
}
