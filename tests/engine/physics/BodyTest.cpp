/*
 * Steps small scenes and checks how bodies answer to velocity, force, drag, constraints, transform
 * edits and interpolation. Each test builds its objects with the fixture's helpers, sets up a
 * body, and compares a pose or a velocity with a value worked out by hand. Many of those values
 * rest on kStep, which must equal the step length the fixture advances by. The body's pose and the
 * pose its transform shows are read separately, because they differ under interpolation.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"

using namespace engine;
using namespace engine::testing;

namespace {
constexpr float kStep = 0.02f;
}

TEST_F(PhysicsFixture, KinematicBodiesAreNotMovedByTheirVelocity) {
    GameObject& mover = box("mover", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rigid = body(mover, true);
    rigid.setVelocity({10, 0, 0});
    steps(5);
    EXPECT_EQ(mover.transform().position(), glm::vec3(0.0f));

    // With gravity off, x alone changes, by 10 * 5 * 0.02 = 1.0.
    rigid.setKinematic(false);
    rigid.setUseGravity(false);
    rigid.setVelocity({10, 0, 0});
    steps(5);
    EXPECT_NEAR(mover.transform().position().x, 10.0f * 5 * kStep, 1e-3f);
}

TEST_F(PhysicsFixture, KinematicBodyMovedByTransformPushesADynamicOne) {
    GameObject& pusher = box("pusher", {0, 0, 0}, {1, 1, 1});
    body(pusher, true);
    GameObject& crate = box("crate", {1.2f, 0, 0}, {1, 1, 1});
    body(crate, false, false);
    // The pusher travels 10 * 0.1 = 1 unit, so its leading face ends at x = 1.5. A crate that was
    // not pushed would still have its centre at 1.2.
    for (int i = 0; i < 10; ++i) {
        pusher.transform().translate({0.1f, 0, 0}, Space::World);
        steps(1);
    }
    EXPECT_GT(crate.transform().position().x, 1.5f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    glm::vec3 amount;
    glm::vec3 expectedVelocity; // for a body of mass 2 after one 0.02 s step, no gravity
};

class ForceModes : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
    const ForceCase& force = GetParam();
    GameObject& crate = box("crate", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rigid = body(crate, false, false);
    rigid.setMass(2);
    rigid.addForce(force.amount, force.mode);
    steps(1);
    const glm::vec3 velocity = rigid.velocity();
    EXPECT_NEAR(velocity.x, force.expectedVelocity.x, 1e-4f);
    EXPECT_NEAR(velocity.y, force.expectedVelocity.y, 1e-4f);
    EXPECT_NEAR(velocity.z, force.expectedVelocity.z, 1e-4f);
}

// Force gives 100 / 2 * 0.02 = 1 and Impulse 6 / 2 = 3, both divided by the mass. Acceleration
// gives 100 * 0.02 = 2 whatever the mass, and VelocityChange is taken as it is, with neither mass
// nor step.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, {100, 0, 0}, {100 / 2.0f * kStep, 0, 0}},
                      ForceCase{"Acceleration", ForceMode::Acceleration, {100, 0, 0}, {100 * kStep, 0, 0}},
                      ForceCase{"Impulse", ForceMode::Impulse, {0, 6, 0}, {0, 3, 0}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, {0, 0, -4}, {0, 0, -4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, TorqueImpulseSpinsAboutItsAxis) {
    GameObject& block = box("block", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rigid = body(block, false, false);
    rigid.addTorque({5, 0, 0}, ForceMode::Impulse);
    // Read before any step has run: an impulse has to show in the angular velocity at once, not
    // after the next step.
    const glm::vec3 spin = rigid.angularVelocity();
    EXPECT_GT(spin.x, 0.0f);
    EXPECT_NEAR(spin.y, 0.0f, 1e-6f);
    EXPECT_NEAR(spin.z, 0.0f, 1e-6f);
    steps(10);
    // The speed limit is checked after stepping, with a small allowance for rounding.
    EXPECT_LE(glm::length(rigid.angularVelocity()), rigid.maxAngularVelocity() + 1e-4f);
}

struct ExplosionCase {
    const char* name;
    glm::vec3 bodyPosition;
    // Bends the direction without changing the strength: at (1, 0, 0) a modifier of 1 turns the
    // push to (1, 1, 0) normalised, while the speed stays 5.
    float upwardsModifier;
    float expectedSpeed; // force 10, radius 2, impulse on mass 1
    glm::vec3 expectedDirection;
};

class Explosions : public PhysicsFixture, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(Explosions, PushAwayWithLinearFallOff) {
    const ExplosionCase& blast = GetParam();
    GameObject& chunk = object("chunk", blast.bodyPosition);
    chunk.addComponent<SphereCollider>(0.1f);
    Rigidbody& rigid = body(chunk, false, false);
    rigid.addExplosionForce(10, {0, 0, 0}, 2, blast.upwardsModifier, ForceMode::Impulse);
    const glm::vec3 velocity = rigid.velocity();
    EXPECT_NEAR(glm::length(velocity), blast.expectedSpeed, 1e-4f);
    // A zero velocity has no direction, and normalising it would divide by zero.
    if (blast.expectedSpeed > 0) {
        const glm::vec3 direction = glm::normalize(velocity);
        EXPECT_NEAR(direction.x, blast.expectedDirection.x, 1e-4f);
        EXPECT_NEAR(direction.y, blast.expectedDirection.y, 1e-4f);
        EXPECT_NEAR(direction.z, blast.expectedDirection.z, 1e-4f);
    }
}

// The speed is 10 * (1 - distance / 2): 5 at distance 1, 2.5 at 1.5 and nothing at 2.5. At the
// centre the distance is zero, so the full 10 applies and the upwards modifier alone supplies a
// direction.
INSTANTIATE_TEST_SUITE_P(
    Bodies, Explosions,
    ::testing::Values(ExplosionCase{"HalfWayHalfForce", {1, 0, 0}, 0, 5, {1, 0, 0}},
                      ExplosionCase{"NearTheRimLittle", {0, 0, 1.5f}, 0, 2.5f, {0, 0, 1}},
                      ExplosionCase{"BeyondTheRadiusNothing", {2.5f, 0, 0}, 0, 0, {0, 0, 0}},
                      ExplosionCase{"UpwardsModifierLifts", {1, 0, 0}, 1, 5, {0.70710678f, 0.70710678f, 0}},
                      ExplosionCase{"AtTheCentreStraightUp", {0, 0, 0}, 1, 10, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, FrozenAxesStayPut) {
    GameObject& boat = box("boat", {0, 2, 0}, {1, 1, 1});
    Rigidbody& rigid = body(boat);
    rigid.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // Gravity and the upward speed of 5 both act on y, and the torque acts on a frozen rotation.
    // None of them may show, while z still covers 3 * 10 * 0.02 = 0.6.
    rigid.setVelocity({0, 5, 3});
    rigid.addTorque({0, 10, 0}, ForceMode::Impulse);
    steps(10);
    EXPECT_NEAR(boat.transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(boat.transform().position().z, 3.0f * 10 * kStep, 1e-3f);
    EXPECT_NEAR(glm::length(rigid.angularVelocity()), 0.0f, 1e-6f);
}

TEST_F(PhysicsFixture, DragShrinksVelocityByDragTimesStepEachStep) {
    GameObject& crate = box("crate", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rigid = body(crate, false, false);
    rigid.setDrag(5);
    rigid.setVelocity({10, 0, 0});
    steps(1);
    // 10 * (1 - 5 * 0.02) = 9, the loss of a single step.
    EXPECT_NEAR(rigid.velocity().x, 10 * (1 - 5 * kStep), 1e-3f);
}

TEST_F(PhysicsFixture, InterpolatedBodyShowsABlendBetweenSteps) {
    GameObject& boat = box("boat", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rigid = body(boat, false, false);
    rigid.setInterpolation(RigidbodyInterpolation::Interpolate);
    rigid.setVelocity({0, 0, 10});
    world.frame(0.03); // one step (0.2 units), 0.01 s left over: drawn half-way through that step
    EXPECT_NEAR(rigid.position().z, 0.2f, 1e-4f);
    EXPECT_NEAR(boat.transform().position().z, 0.1f, 1e-4f);
    // The time left over grows from 0.01 to 0.015 s, three quarters of a step, so the drawn z is
    // 0.75 * 0.2 = 0.15.
    world.frame(0.005); // no step: the drawn pose moves on by itself
    EXPECT_NEAR(boat.transform().position().z, 0.15f, 1e-4f);
    EXPECT_NEAR(rigid.interpolatedPosition().z, 0.15f, 1e-4f);
}

TEST_F(PhysicsFixture, EditingAnInterpolatedTransformMovesOnlyWhatWasEdited) {
    // The boat's steering writes x on the transform while its forward speed moves z.
    GameObject& boat = box("boat", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rigid = body(boat, false, false);
    rigid.setInterpolation(RigidbodyInterpolation::Interpolate);
    rigid.setVelocity({0, 0, 10});
    for (int frame = 0; frame < 20; ++frame) {
        world.frame(1.0 / 60.0);
        // The z read here is the drawn one, which lags behind the simulated z, and it is written
        // back unchanged. Treating it as an edit would pull the body back each frame.
        glm::vec3 shown = boat.transform().position();
        shown.x = 0.1f * static_cast<float>(frame + 1);
        boat.transform().setPosition(shown);
    }
    // The last edit set x to 0.1 * 20 = 2.0. This step carries it over to the body before the body
    // is read.
    steps(1);
    EXPECT_NEAR(rigid.position().x, 2.0f, 1e-4f);
    // 20 frames of 1/60 s plus one step: the simulated z has lost nothing to the edits.
    const double simulated = world.clock().fixedTime;
    EXPECT_NEAR(rigid.position().z, 10.0 * simulated, 1e-3);
}

TEST_F(PhysicsFixture, TeleportingADynamicBodyByItsTransform) {
    GameObject& crate = box("crate", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rigid = body(crate, false, false);
    steps(1);
    // A transform written between steps has to win over the simulated pose, or the next step would
    // put the crate back at the origin.
    crate.transform().setPosition({5, 0, 0});
    steps(1);
    EXPECT_NEAR(rigid.position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(crate.transform().position().x, 5.0f, 1e-5f);
}

TEST_F(PhysicsFixture, MovePositionGivesAKinematicBodyItsVelocity) {
    GameObject& shot = box("shot", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rigid = body(shot, true);
    rigid.movePosition({0, 0, 1});
    steps(1);
    EXPECT_NEAR(shot.transform().position().z, 1.0f, 1e-5f);
    // The target is 1 unit away and is reached in one step, so the velocity is 1 / 0.02 = 50.
    EXPECT_NEAR(rigid.velocity().z, 1.0f / kStep, 1e-2f);
}

TEST_F(PhysicsFixture, ABodyAddedAtRunTimeTakesOverTheCollidersBelowIt) {
    GameObject& block = box("block", {0, 5, 0}, {1, 1, 1});
    GameObject& brick = box("brick", {0, 5, 2}, {1, 1, 1});
    // The brick keeps its world position when it is parented, which is why its height can be
    // compared with the block's below.
    brick.transform().setParent(&block.transform());
    steps(2);
    EXPECT_EQ(block.transform().position().y, 5.0f);

    // Both boxes were static until now. The new body has to claim the child's existing collider as
    // well, without that collider being added again.
    Rigidbody& rigid = block.addComponent<Rigidbody>();
    EXPECT_EQ(brick.getComponent<Collider>()->attachedRigidbody(), &rigid);
    steps(10);
    EXPECT_LT(block.transform().position().y, 4.9f);
    EXPECT_NEAR(brick.transform().position().y, block.transform().position().y, 1e-3f);

    // `rigid` refers to a destroyed object from here on, so just the two boxes are read below.
    // Their colliders become static again and must drop their pointer to the body.
    destroyImmediate(rigid);
    const float restingY = block.transform().position().y;
    EXPECT_EQ(brick.getComponent<Collider>()->attachedRigidbody(), nullptr);
    steps(5);
    EXPECT_EQ(block.transform().position().y, restingY);
}

TEST_F(PhysicsFixture, DeactivatedBodyKeepsItsVelocityForLater) {
    GameObject& crate = box("crate", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rigid = body(crate, false, false);
    rigid.setVelocity({3, 0, 0});
    crate.setActive(false);
    // An inactive body leaves the world altogether, so its velocity has to be kept outside the
    // simulation until it returns.
    EXPECT_EQ(physics().bodyCount(), 0u);
    crate.setActive(true);
    EXPECT_NEAR(rigid.velocity().x, 3.0f, 1e-6f);
}

TEST_F(PhysicsFixture, CentredCollidersPutTheCentreOfMassAtTheShape) {
    GameObject& pin = object("pin", {0, 0, 0});
    // The centre of mass lies 1 unit above the object's origin. Writing a simulated pose back to
    // the transform has to take that offset off, or the pin would jump up by 1.
    pin.addComponent<CapsuleCollider>(0.25f, 2.0f).setCenter({0, 1, 0});
    Rigidbody& rigid = body(pin, false, false);
    EXPECT_NEAR(rigid.worldCenterOfMass().y, 1.0f, 1e-5f);
    rigid.setVelocity({1, 0, 0});
    steps(1);
    EXPECT_NEAR(pin.transform().position().y, 0.0f, 1e-5f); // the object still sits at its origin
    EXPECT_NEAR(pin.transform().position().x, kStep, 1e-4f);
}
