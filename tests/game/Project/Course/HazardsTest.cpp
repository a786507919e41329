/*
 * Builds a hazard or a fork around the boat, steps the world and reads back what happened to the
 * boat, the course and the events. SetUp subscribes before a test adds anything, so shots counts
 * the turrets' firing and announced collects the money sent out, a shell's damage included. The
 * helpers place objects inside an activation batch and return references whose fields a test may
 * still set before it calls frames or seconds. Distances are picked against the boat's 4.4 long
 * hull and its full speed of 10 units a second.
 */
#include "../CourseFixture.h"
#include "Project/Course/Branch.h"
#include "Project/Course/BranchSection.h"
#include "Project/Course/Mud.h"
#include "Project/Course/RunnerEnemyProjectile.h"
#include "Project/Course/RunnerEnemyShooter.h"
#include "Runner/Boat/InputManager.h"
#include "engine/core/Log.h"

namespace {

// Turrets, their shells, mud and forks on the small code-built course, with the boat on layer 8.
class Hazards : public CourseFixture {
protected:
    static constexpr int kShellLayer = 10;

    void SetUp() override {
        // The base opens the game state and the physics world, so it runs before the listener
        // object is created and subscribed.
        CourseFixture::SetUp();
        listener = &engine::GameObject::create("Listener");
        Quirn::Common::QuirnOnTrigger::gateEnterEvent.add(*listener, [this](float money) { announced.push_back(money); });
        RunnerEnemyShooter::shootEvent.add(*listener, [this](RunnerEnemyShooter&) { ++shots; });
    }

    // The JSON repeats kBoatLayer as the literal 8 in the projectile's layers, so a change of the
    // constant has to be made here too. A failed parse is recorded by EXPECT_TRUE, which does not
    // stop the test: the null pointer still goes back to the caller.
    static std::shared_ptr<engine::Template> shellTemplate() {
        engine::ErrorContext errors(engine::ReadMode::Strict, "test shell");
        auto shell = engine::Template::parse(
            R"({"root": {"name": "Shell", "layer": 10, "components": [
                 {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                 {"type": "BoxCollider", "isTrigger": true, "size": [0.6, 0.6, 0.6]},
                 {"type": "RunnerEnemyProjectile", "speed": 20, "damage": -1500, "layers": [8]}]}})",
            errors);
        EXPECT_TRUE(shell);
        return shell;
    }

    // A turret at `at` turned by `yaw` degrees (0 looks along +z).
    RunnerEnemyShooter& addTurret(glm::vec3 at, float yaw, float cooldown, bool withShells = false) {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& object = engine::GameObject::create("Turret");
        object.transform().setPosition(at);
        object.transform().setEulerAngles({0, yaw, 0});
        auto& turret = object.addComponent<RunnerEnemyShooter>();
        turret.cooldown = cooldown;
        // Shots are counted from shootEvent, so tests that only count them can leave the turret
        // without a shell template.
        if (withShells) turret.runnerEnemyProjectile = shellTemplate();
        return turret;
    }

    // Searched afresh on each call, because a burst shell is gone and a pointer kept from before
    // would dangle.
    std::vector<RunnerEnemyProjectile*> shells() { return engine::findObjectsOfType<RunnerEnemyProjectile>(); }

    Mud& addMud(float z, float length) {
        engine::World::ActivationBatch batch(world);
        // The collider is centred on its object, hence the half length: z 10 and length 6 give a
        // centre of 13, and the mud covers 10 to 16.
        engine::GameObject& object = addTrigger("Mud", 0, {0, 0, z + length * 0.5f}, {6.0f, 2.0f, length});
        auto& mud = object.addComponent<Mud>();
        mud.layers = {kBoatLayer};
        return mud;
    }

    void freezeInMudThen(bool mudGoes);

    engine::GameObject* listener = nullptr;
    // Amounts in the order they were sent; a shell's hit arrives here as its negative damage.
    std::vector<float> announced;
    int shots = 0;
};

TEST_F(Hazards, ATurretWithCooldownOneFiresOnceASecondWhileItSeesTheBoat) {
    addBoat({0, 0, 0});
    addTurret({0, 0.5f, 40}, 180, 1.0f);
    // Firing at once would give shots at 0, 1, 2 and 3 s, four in all; three means the first one
    // waits out a full cooldown. The extra half second keeps the count away from a boundary.
    seconds(3.5);
    EXPECT_EQ(shots, 3);
}

TEST_F(Hazards, ATurretHoldsFireWhileTheBoatIsOutOfItsLine) {
    addBoat({0, 0, 0});
    addTurret({4.0f, 0.5f, 40}, 180, 0.5f); // beside the boat's lane
    addTurret({0, 0.5f, 40}, 0, 0.5f);      // facing away
    seconds(2.0);
    EXPECT_EQ(shots, 0);
}

// Content may turn a turret to cover the lane from the side: its shells go where it looks.
TEST_F(Hazards, AShellFliesAlongItsTurretsForwardAndCostsItsDamageOnce) {
    RunnerShooter& boat = addBoat({0, 0, 0});
    (void)boat;
    // Yaw -90 looks along -x, towards the boat. A last shot at -10 with a cooldown of 10 makes the
    // turret ready at time 0, and the next shot is not due within the test.
    addTurret({12, 0.5f, 0}, -90, 10.0f, true)._lastShootTime = -10.0f; // one shell, at once
    frames(2);
    ASSERT_EQ(shells().size(), 1u);
    const glm::vec3 first = shells().front()->transform().position();
    frames(5);
    ASSERT_EQ(shells().size(), 1u);
    const glm::vec3 later = shells().front()->transform().position();
    EXPECT_LT(later.x, first.x - 1.0f);
    EXPECT_NEAR(later.z, first.z, 1e-3f);
    seconds(1.0);
    EXPECT_EQ(announced, (std::vector<float>{-1500.0f}));
    EXPECT_TRUE(shells().empty()); // burst and gone
}

TEST_F(Hazards, TheMudHalvesTheBoatAndLeavingItRestoresFullSpeedFromTheNextStep) {
    RunnerShooter& boat = addBoat({0, 0, 0}, true);
    auto* body = boat.gameObject().getComponent<engine::Rigidbody>();
    Mud& mud = addMud(10, 6);
    float slowest = 100.0f;
    bool wasInside = false;
    // Stops on the first frame outside the mud after having been in it. The hull touches the mud
    // while the boat is between 7.8 and 18.2: about 0.8 s of approach at speed 10 and 2.1 s at
    // speed 5, within the cap of 200 frames, which is 4 s.
    for (int i = 0; i < 200 && !(wasInside && !mud.isInside); ++i) {
        frames(1);
        wasInside = wasInside || mud.isInside;
        if (mud.isInside) slowest = std::min(slowest, body->velocity().z);
    }
    ASSERT_TRUE(wasInside);
    EXPECT_NEAR(slowest, 5.0f, 1e-3f);
    frames(1); // the first step after the exit
    EXPECT_NEAR(body->velocity().z, 10.0f, 1e-3f);
}

// StartMud freezes the boat; with no ExitMud bound, leaving the mud or the mud going lets it go.
void Hazards::freezeInMudThen(bool mudGoes) {
    RunnerShooter& boat = addBoat({0, 0, 0}, true);
    auto* body = boat.gameObject().getComponent<engine::Rigidbody>();
    // The mud covers 2 to 6 and the bow starts at 2.2, so the boat is in it from the start and ten
    // frames cannot carry it out.
    Mud& mud = addMud(2, 4);
    frames(10);
    ASSERT_TRUE(mud.isInside);
    mud.StartMud(&boat.gameObject());
    seconds(0.5);
    ASSERT_TRUE(body->isKinematic()) << "StartMud freezes after 0.25 s";
    if (mudGoes) {
        engine::destroy(mud.gameObject());
    } else {
        body->setKinematic(false); // a content push carries it out
        // At 9 the stern is at 6.8, past the mud's end at 6. The body was released by hand just
        // before, so the final check shows that the mud does not freeze it again.
        boat.transform().setPosition({0, 0, 9});
    }
    frames(3);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(PlayerController::Instance()->slowDown);
}

TEST_F(Hazards, ABoatTheMudFrozeIsLetGoWhenItLeaves) { freezeInMudThen(false); }

TEST_F(Hazards, ABoatTheMudFrozeIsLetGoWhenTheMudGoesWithTheCourse) { freezeInMudThen(true); }

TEST_F(Hazards, AfterABranchOfSixTheTargetStaysWithinThree) {
    RunnerShooter& boat = addBoat({0, 0, 0}, true);
    PlayerController& player = *boat.gameObject().getComponent<PlayerController>();
    player.SetDeltaPosition(0.45f); // far out to the right before the branch
    {
        engine::World::ActivationBatch batch(world);
        auto& branch = addTrigger("Branch", 0, {0, 0, 3}, {12, 2, 0.5f}).addComponent<Branch>();
        branch.layers = {kBoatLayer};
        // This is the full width, so the target may go half of it, 3, to either side.
        branch.newXBoundary = 6;
        engine::GameObject::create("Input").addComponent<InputManager>();
    }
    seconds(0.6);
    EXPECT_FLOAT_EQ(player.TargetPosition(), 3.0f) << "a target out past the new width comes inside at once";
    for (const float drag : {1.0f, -1.0f, 0.3f, -0.3f}) {
        player.SetDeltaPosition(drag);
        EXPECT_LE(std::abs(player.TargetPosition()), 3.0f + 1e-4f) << drag;
    }
    EXPECT_FLOAT_EQ(InputManager::Instance()->InputSensitivity(), Branch::kBranchSensitivity);
}

TEST_F(Hazards, AnArmOfAForkHoldsTheBoatInsideItAndNamesItself) {
    RunnerShooter& boat = addBoat({-3.5f, 0, 0}, true);
    PlayerController& player = *boat.gameObject().getComponent<PlayerController>();
    std::vector<std::string> arms;
    BranchSection::sectionEnteredEvent.add(*listener, [&](BranchSection& arm) { arms.push_back(arm.gameObject().name()); });
    {
        engine::World::ActivationBatch batch(world);
        auto& left = addTrigger("left arm", 0, {-3.5f, 0, 3}, {6, 2, 0.5f}).addComponent<BranchSection>();
        left.layers = {kBoatLayer};
        // The limits are absolute x positions and the boat starts between them at -3.5; a full
        // drag to the right therefore stops at -3.
        left.minX = -5;
        left.maxX = -3;
    }
    seconds(0.6);
    EXPECT_TRUE(player.inBranch);
    EXPECT_EQ(arms, std::vector<std::string>{"left arm"});
    player.SetDeltaPosition(1.0f);
    EXPECT_FLOAT_EQ(player.TargetPosition(), -3.0f);
}

} // namespace
