/*
 * Runs the boat's PlayerController in a physics world, advancing it with frames() and seconds() in
 * steps of 0.02 s, and checks position, velocity and target values. Steering and forward motion
 * are separate paths: SetDeltaPosition sets a lateral target that m_XPos approaches and the boat
 * follows, while the body's forward velocity is set again each step and changed by Push, Freeze
 * and slowDown. One controller is registered as Instance(), so tests that loop over cases build a
 * new world for each.
 */
#include "game/Runner/RunnerFixture.h"

#include "engine/core/Log.h"

namespace {

using Boat = RunnerFixture;

// The preset decides the target speed (steering and turning rates); the velocity is variantSpeed.
TEST_F(Boat, MovesForwardAtVariantSpeedWhateverThePreset) {
    struct Case {
        PlayerSpeedPreset preset;
        float targetSpeed;
    };
    for (const Case c : {Case{PlayerSpeedPreset::Slow, 5}, Case{PlayerSpeedPreset::Medium, 10},
                         Case{PlayerSpeedPreset::Fast, 20}, Case{PlayerSpeedPreset::Custom, 7}}) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        // Each case gets its own world, since a second controller beside a living one removes its
        // own object.
        engine::World fresh;
        engine::PhysicsWorld::of(fresh);
        PlayerController& player = addBoat();
        player.m_PlayerSpeed = c.preset;
        player.m_CustomPlayerSpeed = 7;
        // Turns the preset into the target speed, so it has to come after both speed fields are
        // set.
        player.ResetSpeed();
        EXPECT_FLOAT_EQ(player.TargetSpeed(), c.targetSpeed);
        frames(1);
        const float startZ = player.transform().position().z;
        seconds(2.5);
        // The velocity is 10 in every case, so 2.5 s covers 25 units whether the target speed is 5
        // or 20.
        EXPECT_NEAR(player.transform().position().z - startZ, 25.0f, 0.05f);
        EXPECT_FLOAT_EQ(player.Speed(), c.targetSpeed); // ramped up and capped at the target
    }
}

TEST_F(Boat, FollowsTheLateralTargetAtTheStatedRates) {
    PlayerController& player = addBoat();
    frames(1);
    player.SetDeltaPosition(0.5f); // target = 2 × 5 × 0.5 = 5
    EXPECT_FLOAT_EQ(player.TargetPosition(), 5.0f);
    frames(1);
    // s = 10 × 7 × 0.02 = 1.4: m_XPos moves 1.4, the boat closes 40 % of the gap to it.
    EXPECT_NEAR(boatX(), 0.56f, 1e-4f);
    frames(1);
    // m_XPos is now at 2 × 1.4 = 2.8. The boat closes 40 % of the gap of 2.24, about 0.9, and
    // comes to 1.456.
    EXPECT_NEAR(boatX(), 0.56f + (2.8f - 0.56f) * 0.4f, 1e-4f);
    // Two seconds are 100 steps. m_XPos reaches the target in four (4 × 1.4 = 5.6, held at 5), and
    // the remaining gap then shrinks to 60 % with each step.
    seconds(2.0);
    EXPECT_NEAR(boatX(), 5.0f, 1e-3f);
}

TEST_F(Boat, StaysWithinTheCourseWhateverTheDrag) {
    PlayerController& player = addBoat();
    for (int i = 0; i < 40; ++i) {
        // Five drags to the right, then five to the left. A single 0.9 asks for 2 × 5 × 0.9 = 9
        // units, well past the edge at 5, so the limit is hit on both sides.
        player.SetDeltaPosition(i % 10 < 5 ? 0.9f : -0.9f);
        frames(3);
        ASSERT_LE(std::abs(boatX()), 5.0f + 1e-4f) << "frame " << i;
    }
}

TEST_F(Boat, SetDeltaPositionClampsToTheCourseOrTheBranch) {
    struct Case {
        const char* name;
        float maxX;    // half the course width
        bool inBranch;
        float minBranch, maxBranch;
        float delta;
        float expected;
        bool logsError;
    };
    // The wanted target is 2 × maxX × delta, then clamped: 2 × 5 × 2 = 20 becomes 5 on the course
    // but 7 in the branch, whose limits replace the course's. In the branch, -0.5 asks for -5 and
    // gets the lower limit 1. With no width the target stays at 0 and an error is logged, yet the
    // input still counts.
    const Case cases[] = {
        {"inside the course", 5, false, 0, 0, 0.2f, 2.0f, false},
        {"past the right edge", 5, false, 0, 0, 2.0f, 5.0f, false},
        {"past the left edge", 5, false, 0, 0, -2.0f, -5.0f, false},
        {"branch limits beyond the course", 5, true, 1.0f, 7.0f, 2.0f, 7.0f, false},
        {"branch lower limit", 5, true, 1.0f, 7.0f, -0.5f, 1.0f, false},
        {"no width: the target stays", 0, false, 0, 0, 0.5f, 0.0f, true},
    };
    for (const Case& c : cases) {
        engine::World fresh;
        PlayerController& player = addBoat({0, 0, 0}, false);
        // Takes the full course width, hence twice the half width in the table.
        player.SetMaxXPosition(c.maxX * 2);
        player.inBranch = c.inBranch;
        player.minBranchX = c.minBranch;
        player.maxBranchX = c.maxBranch;
        engine::LogCapture capture;
        player.SetDeltaPosition(c.delta);
        EXPECT_FLOAT_EQ(player.TargetPosition(), c.expected) << c.name;
        EXPECT_TRUE(player.HasInput()) << c.name;
        EXPECT_EQ(capture.contains(engine::LogLevel::Error, "Player cannot move because SetMaxXPosition has never been called"),
                  c.logsError)
            << c.name;
    }
}

TEST_F(Boat, SteersOnlyWhileAFingerIsDownAndNotWhenFrozenBoth) {
    PlayerController& player = addBoat();
    player.SetDeltaPosition(0.3f);
    // The target has been set, but with the input released before the first step the boat does not
    // move towards it.
    player.CancelMovement();
    frames(10);
    EXPECT_FLOAT_EQ(boatX(), 0.0f);

    player.FreezeBoth();
    player.SetDeltaPosition(0.3f);
    frames(10);
    EXPECT_FLOAT_EQ(boatX(), 0.0f);
    // No new drag follows the release: the one made while frozen was kept and now moves the boat.
    player.UnFreezeController();
    frames(10);
    EXPECT_GT(boatX(), 2.0f);
}

TEST_F(Boat, AFrozenBoatStaysWhileKinematicAndAPushLastsOneStep) {
    PlayerController& player = addBoat();
    auto* body = player.gameObject().getComponent<engine::Rigidbody>();
    seconds(0.5);
    player.Freeze();
    EXPECT_TRUE(body->isKinematic());
    const float frozenAt = body->position().z; // the simulated pose: the drawn one trails by a step
    seconds(0.5); // the velocity is re-applied each step, but a kinematic body ignores it
    EXPECT_NEAR(body->position().z, frozenAt, 1e-4f);

    player.Push(50.0f);
    EXPECT_FALSE(body->isKinematic());
    frames(1); // the push goes out as this step's velocity...
    // One step at the push speed: 50 × 0.02 = 1 unit. The push also had to make the body dynamic
    // again, as a kinematic one would not move with its velocity.
    EXPECT_NEAR(body->position().z - frozenAt, 50.0f * 0.02f, 1e-3f);
    frames(1); // ...and the next step is back to the cached speed
    EXPECT_NEAR(body->velocity().z, 10.0f, 1e-4f);
}

// The mud sets and clears the flag during a step's contacts: the step after shows it, either way.
TEST_F(Boat, MudHalvesTheVelocityFromTheNextStepAndLeavingItRestoresItFromTheNextStep) {
    PlayerController& player = addBoat();
    auto* body = player.gameObject().getComponent<engine::Rigidbody>();
    frames(2);
    player.slowDown = true;
    frames(1);
    EXPECT_NEAR(body->velocity().z, 5.0f, 1e-4f);
    player.slowDown = false;
    frames(1);
    EXPECT_NEAR(body->velocity().z, 10.0f, 1e-4f);
}

TEST_F(Boat, APushOutOfTheMudIsHeldToHalfSpeedWhileStillInside) {
    PlayerController& player = addBoat();
    auto* body = player.gameObject().getComponent<engine::Rigidbody>();
    frames(2);
    player.slowDown = true;
    player.Push(50.0f);
    frames(1);
    // The push is not merely halved, which would give 25: in the mud the velocity is held to half
    // the normal 10.
    EXPECT_NEAR(body->velocity().z, 5.0f, 1e-4f);
}

TEST_F(Boat, AdjustSpeedNeverGoesBelowZero) {
    PlayerController& player = addBoat({0, 0, 0}, false);
    player.AdjustSpeed(-4);
    EXPECT_FLOAT_EQ(player.TargetSpeed(), 6);
    // 6 - 100 is stored as 0, not as -94, so the +3 below counts up from 0 and gives 3.
    player.AdjustSpeed(-100);
    EXPECT_FLOAT_EQ(player.TargetSpeed(), 0);
    player.AdjustSpeed(3);
    EXPECT_FLOAT_EQ(player.TargetSpeed(), 3);
}

TEST_F(Boat, ResetPlayerReturnsToTheStart) {
    // Starts away from the origin, so the reset is seen to return to the boat's own starting place
    // at z = 4.
    PlayerController& player = addBoat({1, 0, 4});
    player.SetDeltaPosition(0.2f);
    seconds(1.0);
    player.ResetPlayer();
    frames(1);
    EXPECT_FLOAT_EQ(player.TargetPosition(), 0.0f);
    EXPECT_FALSE(player.HasInput());
    // The extra 0.2 is the frame run after the reset: 10 × 0.02.
    EXPECT_NEAR(player.transform().position().z, 4.0f + 0.2f, 1e-3f); // one step of forward motion since
}

TEST_F(Boat, TurnsTheModelTowardsItsTravel) {
    PlayerController& player = addBoat();
    engine::GameObject& model = engine::GameObject::create("Engine");
    model.transform().setParent(&player.transform(), false);
    player.m_Animator = &model;
    player.SetDeltaPosition(0.5f);
    frames(3);
    // For a model turned about the vertical axis, 0.05 is a lean of about 3 degrees, reached
    // within three steps.
    EXPECT_GT(model.transform().forward().x, 0.05f); // leaning right while swerving right
    player.CancelMovement();
    seconds(2.0);
    EXPECT_NEAR(model.transform().forward().x, 0.0f, 0.01f); // straight again
}

TEST_F(Boat, TheTopRisesWithTheScale) {
    PlayerController& player = addBoat({2, 0, 3}, false);
    EXPECT_EQ(player.GetPlayerTop(), glm::vec3(2, 0, 3)); // at its own scale the top is the position
    EXPECT_FLOAT_EQ(player.StartHeight(), 1.0f);
}

TEST_F(Boat, ASecondControllerRemovesItsObject) {
    PlayerController& first = addBoat();
    PlayerController& second = addBoat();
    EXPECT_EQ(PlayerController::Instance(), &first);
    // Taken before the frame that removes the object; afterwards the Ref can still be tested,
    // while the second reference may not be used.
    engine::Ref<engine::GameObject> secondObject(second.gameObject());
    frames(1);
    EXPECT_FALSE(secondObject);
}

} // namespace
