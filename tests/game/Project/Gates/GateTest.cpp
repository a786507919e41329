/*
 * Runs the boat through gates, or calls Bump to stand in for shots, and compares the gate's fields
 * and the amounts sent through gateEnterEvent. The fixture records these amounts in announced; an
 * empty list means that no gate charged or paid, which differs from a recorded 0. Most scenes use
 * sail, which keeps the boat from firing so that the values change only through the test's own
 * calls. Waiting times follow from the boat's speed of 10 units a second.
 */
#include "../CourseFixture.h"

#include "Project/Gates/DoubleFireGate.h"
#include "Project/Gates/GateBlock.h"
#include "Project/Gates/GateOpener.h"
#include "Project/Gates/MovingGate.h"
#include "Project/Gates/MovingGatePOS.h"
#include "Project/Gates/OpeningGate.h"
#include "Project/Shop/IncomeManager.h"
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace {

class Gates : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        // Added without an owner, so the returned id must be kept. The event belongs to a class
        // and not to this world, and the lambda holds `this`: left registered, it would be called
        // on a destroyed fixture by a later test.
        listener = Quirn::Common::QuirnOnTrigger::gateEnterEvent.add([this](float money) { announced.push_back(money); });
    }
    void TearDown() override {
        Quirn::Common::QuirnOnTrigger::gateEnterEvent.remove(listener);
        CourseFixture::TearDown();
    }

    // Sign group (positive and negative marks) and a board, as a gate template has them.
    void dress(Gate& gate) {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& sign = engine::GameObject::create("Sign");
        sign.transform().setParent(&gate.transform(), false);
        engine::GameObject& plus = engine::GameObject::create("Plus");
        plus.transform().setParent(&sign.transform(), false);
        engine::GameObject& minus = engine::GameObject::create("Minus");
        minus.transform().setParent(&sign.transform(), false);
        gate.gatePositive = plus;
        gate.gateNegative = minus;
        engine::GameObject& board = engine::GameObject::create("Board");
        board.transform().setParent(&gate.transform(), false);
        gate.board = &board.addComponent<engine::MeshRenderer>();
    }

    // A boat sailing up the lane at x, not shooting.
    PlayerController& sail(float x, float z = 0) {
        RunnerShooter& shooter = addBoat({x, 0, z}, true);
        // A cooldown this long keeps the boat's own shots from bumping gates and changing the
        // values under test.
        shooter.shootCooldown = 1000;
        return *PlayerController::Instance();
    }

    std::vector<float> announced;
    engine::ListenerId listener;
};

TEST_F(Gates, ValuesShowAsTheKindOfGateWritesThem) {
    const struct {
        float money;
        const char* moneyText;
        const char* fireText;
    } cases[] = {
        {-3000, "-3K$", "-3K"}, {0, "0$", "+0"}, {2500, "2.5K$", "+2.5K"}, {3, "3$", "+3"}, {-2, "-2$", "-2"},
    };
    for (const auto& c : cases) {
        Gate& money = addGate(-2.5f, 40, c.money);
        ShooterGate& fire = addGate<ShooterGate>(2.5f, 40, c.money);
        // The texts are written by the time one frame has passed. Pairs from earlier rounds stay
        // in the world, but each round reads only its own two.
        frames(1);
        EXPECT_EQ(money.text->text, c.moneyText);
        EXPECT_EQ(fire.text->text, c.fireText);
    }
}

TEST_F(Gates, ALosingGateShotUpToZeroTurnsGreenAndCostsNothing) {
    Gate& gate = addGate(0, 12, -3000);
    dress(gate);
    frames(1);
    EXPECT_TRUE(gate.gateNegative->activeSelf());
    EXPECT_EQ(gate.board->material().color, Gate::kLossBoard);
    // Each bump adds 1000 here, so three bring -3000 to exactly 0, which already counts as the
    // positive side.
    for (int i = 0; i < 3; ++i) gate.Bump(1);
    EXPECT_EQ(gate.text->text, "0$");
    EXPECT_TRUE(gate.gatePositive->activeSelf());
    EXPECT_FALSE(gate.gateNegative->activeSelf());
    EXPECT_EQ(gate.board->material().color, Gate::kGainBoard);
    sail(0);
    seconds(2);
    // A gate at zero is still taken and sends its 0, so the list holds one entry and is not empty.
    EXPECT_EQ(announced, std::vector<float>{0.0f});
    EXPECT_FALSE(gate.gatePositive->transform().parent()->gameObject().activeSelf()); // the sign goes once taken
}

TEST_F(Gates, AnObstacleShotClearLetsTheBoatPassWithoutALoss) {
    engine::ErrorContext errors(engine::ReadMode::Strict, "diamond");
    auto diamond = engine::Template::parse(R"({"root": {"name": "Diamond"}})", errors);
    Gate& rock = addGate(0, 12, -9000);
    rock.obstacle = true;
    rock.diamondTemplate = diamond;
    frames(1);
    // For an obstacle of -9000 each bump is worth 3000: two leave -3000 and the rock still stands,
    // the third reaches 0, completes it and spawns the diamond.
    rock.Bump(1);
    rock.Bump(1);
    EXPECT_FALSE(rock.complete);
    EXPECT_EQ(engine::GameObject::find("Diamond"), nullptr);
    rock.Bump(1);
    EXPECT_TRUE(rock.complete);
    EXPECT_NE(engine::GameObject::find("Diamond"), nullptr);
    sail(0);
    seconds(2);
    EXPECT_TRUE(announced.empty());
}

TEST_F(Gates, AnUnclearedObstacleTakesItsValue) {
    Gate& rock = addGate(0, 12, -9000);
    rock.obstacle = true;
    frames(1);
    rock.Bump(1);
    sail(0);
    seconds(2);
    // One bump took -9000 to -6000, and the boat is charged what is left and not the starting
    // value.
    EXPECT_EQ(announced, std::vector<float>{-6000.0f});
}

TEST_F(Gates, AWallKeepsTheGateFromShotsAndFromTheBoatUntilItsLastBrickFalls) {
    Gate& gate = addGate(0, 12, 1000);
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& wall = engine::GameObject::create("Wall");
        wall.transform().setPosition({0, 0, 11});
        // One brick stands for one bump, so three bricks take three bumps before the gate itself
        // can be hit.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& brick = engine::GameObject::create("Brick");
            brick.transform().setParent(&wall.transform(), false);
            brick.addComponent<engine::MeshRenderer>();
        }
        gate.gateBlock = &wall.addComponent<GateBlock>();
    }
    frames(1);
    gate.Bump(1);
    gate.Bump(1);
    EXPECT_FLOAT_EQ(gate.money, 1000.0f);
    EXPECT_FALSE(gate.gateBlock->isComplete);
    sail(0);
    seconds(2);
    EXPECT_TRUE(announced.empty()); // the boat went through while the wall stood
    EXPECT_FALSE(gate.complete);

    // This bump is spent on the wall; only the next one reaches the gate and lifts it from 1000 to
    // 2000.
    gate.Bump(1); // the last brick
    EXPECT_TRUE(gate.gateBlock->isComplete);
    gate.Bump(1);
    EXPECT_FLOAT_EQ(gate.money, 2000.0f);
}

TEST_F(Gates, TakingOneGateOfAPairMakesTheOtherInertWhicheverStartedFirst) {
    for (const bool takeFirst : {true, false}) {
        // Each round gets its own world so that the first round's gates and boat cannot take part
        // in the second. The fixture's frames() steps the other world, hence the direct
        // fresh.frame calls.
        engine::World fresh;
        engine::PhysicsWorld::of(fresh);
        std::vector<float> paid;
        const auto pay = Quirn::Common::QuirnOnTrigger::gateEnterEvent.add([&](float m) { paid.push_back(m); });
        Gate& first = addGate(-2.5f, 12, 1000);
        Gate& second = addGate(2.5f, 12, 3000);
        // The gates are given no link to each other by the test; they must have paired up by
        // themselves after these two frames.
        for (int i = 0; i < 2; ++i) fresh.frame(kFrame);
        EXPECT_EQ(first.twinGate.get(), &second);
        EXPECT_EQ(second.twinGate.get(), &first);
        // A boat in the middle touches both: only the one it met first pays.
        RunnerShooter& shooter = addBoat({takeFirst ? -1.0f : 1.0f, 0, 0}, true);
        shooter.shootCooldown = 1000;
        for (int i = 0; i < 100; ++i) fresh.frame(kFrame);
        // Removed inside the round, because the handler refers to `paid`, which ends with it.
        Quirn::Common::QuirnOnTrigger::gateEnterEvent.remove(pay);
        // Both gates end up complete, but only one amount was sent: the twin is closed without
        // paying.
        EXPECT_EQ(paid.size(), 1u);
        EXPECT_TRUE(first.complete);
        EXPECT_TRUE(second.complete);
    }
}

TEST_F(Gates, ALosingGateCountsOnlyFromBeforeItsPlane) {
    // The box covers z -0.5 to 0.5, and a boat at z 1 reaches back to -1.2, so the two overlap
    // from the start although the boat's centre is beyond the plane.
    Gate& gate = addGate(0, 0, -2000);
    frames(1);
    sail(0, 1.0f); // already past the gate's plane, still inside its box
    seconds(0.5);
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(gate.complete);
}

TEST_F(Gates, FireGatesChangeTheIntervalAndTheRange) {
    ShooterGate& rate = addGate<ShooterGate>(0, 10, 10);
    rate.fireRate = true;
    ShooterGate& range = addGate<ShooterGate>(0, 30, 10);
    RunnerShooter& shooter = addBoat({0, 0, 0}, true);
    shooter.shootCooldown = 1000;
    shooter._projectileLifeTime = 1.0f;
    const float interval = shooter.FireInterval();
    // In 1.5 s the boat gets to about z 15, past the gate at 10 but short of the one at 30, so the
    // interval can be checked on its own. The value 10 takes 0.05 s off the interval; at the
    // second gate the same 10 adds 0.1 s to the shots' life.
    seconds(1.5);
    EXPECT_NEAR(shooter._rateIncrease, 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(shooter.FireInterval(), interval - 0.05f);
    seconds(2.0);
    EXPECT_NEAR(shooter.ProjectileLifeTime(), 1.1f, 1e-6f);
    EXPECT_TRUE(rate.complete && range.complete);
}

TEST_F(Gates, IncomeRaisesWhatGatesPayButNotWhatTheyTake) {
    // Written before IncomeManager is created, so the value is there when it comes up. At 4 the
    // gain of 2000 is paid as 2200, a tenth more, while the loss of 1000 stays as it is.
    engine::SettingsStore::instance().setFloat(IncomeManager::PLACEMENT_NAME, 4);
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject::create("Income").addComponent<IncomeManager>();
    }
    addGate(0, 10, 2000);
    addGate(0, 30, -1000);
    sail(0);
    seconds(4);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_FLOAT_EQ(announced[0], 2200.0f);
    EXPECT_FLOAT_EQ(announced[1], -1000.0f);
}

TEST_F(Gates, ADoubleFireGateDoublesTheVolleyAndGoes) {
    // A Ref and not a pointer, because the gate destroys itself when taken: the Ref then tests
    // false, where a plain pointer would dangle.
    engine::Ref<engine::GameObject> gate;
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& object = addTrigger("DoubleFire", kPickupLayer, {0, 0, 10}, {3, 3, 1});
        object.addComponent<DoubleFireGate>().layers = {kBoatLayer};
        gate = object;
    }
    sail(0);
    RunnerShooter& shooter = *RunnerShooter::OfPlayer();
    seconds(1.5);
    EXPECT_TRUE(shooter._doubleShoot);
    EXPECT_FALSE(gate);
}

TEST_F(Gates, ASlidingGateSwingsBetweenItsPlaceAndPOS) {
    engine::GameObject* slider = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        // Slider and POS share this parent, and that is their only link here. The row stays at the
        // origin, so local and world positions agree.
        engine::GameObject& row = engine::GameObject::create("Row");
        slider = &engine::GameObject::create("Slider");
        slider->transform().setParent(&row.transform(), false);
        slider->transform().setLocalPosition({-3, 0, 20});
        slider->addComponent<MovingGate>();
        engine::GameObject& pos = engine::GameObject::create("POS");
        pos.transform().setParent(&row.transform(), false);
        pos.transform().setLocalPosition({3, 0, 20});
        pos.addComponent<MovingGatePOS>().moveTime = 1.0f;
    }
    frames(1);
    // One way takes moveTime, 1 s, from x -3 to 3: half a second puts the gate near 0, a full one
    // near 3, and two bring it back to -3.
    seconds(0.5);
    EXPECT_NEAR(slider->transform().position().x, 0.0f, 0.25f);
    seconds(0.5);
    EXPECT_NEAR(slider->transform().position().x, 3.0f, 0.15f);
    seconds(1.0);
    EXPECT_NEAR(slider->transform().position().x, -3.0f, 0.15f);
    // Stopped at the end of a swing, where it would otherwise turn back, so an unchanged x shows
    // that the movement has really ended.
    slider->getComponent<MovingGate>()->StopTween();
    const float stopped = slider->transform().position().x;
    seconds(0.5);
    EXPECT_FLOAT_EQ(slider->transform().position().x, stopped);
}

TEST_F(Gates, BarriersAlternateOnTheirPeriodAndAClosedOneStopsTheBoat) {
    OpeningGate* barriers[2] = {};
    {
        engine::World::ActivationBatch batch(world);
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& object = engine::GameObject::create("Barrier");
            object.transform().setPosition({i == 0 ? -2.5f : 2.5f, 0, 30});
            // Not a trigger but a solid box, which is what holds the boat. The two barriers cover
            // x -5 to 0 and 0 to 5, so a boat at 2.5 meets only the right one.
            object.addComponent<engine::BoxCollider>(glm::vec3(5, 3, 1), glm::vec3(0, 1.5f, 0));
            barriers[i] = &object.addComponent<OpeningGate>();
        }
        auto& opener = engine::GameObject::create("Opener").addComponent<GateOpener>();
        opener.openDuration = 0.6f;
        opener.openingGates = {barriers[0], barriers[1]};
    }
    // Coming from far back in the right lane, the boat meets that barrier closed (from 4.8 s to 6.3 s).
    PlayerController& boat = sail(2.5f, -30);
    frames(1);
    // The first listed barrier opens first. Its turn ends at 0.6 s and this check falls at about
    // 0.7 s; later swaps finish at 2.7 s and 4.8 s, and the checks at about 2.8 s and 4.9 s come
    // just after them.
    seconds(0.7);
    EXPECT_EQ(barriers[0]->gateState, GateState::Open);
    EXPECT_EQ(barriers[1]->gateState, GateState::Closed);
    seconds(1.5 + 0.6); // each holds 1.5 s, then turns over 0.6 s
    EXPECT_EQ(barriers[0]->gateState, GateState::Closed);
    EXPECT_EQ(barriers[1]->gateState, GateState::Open);
    seconds(2.1);
    EXPECT_EQ(barriers[0]->gateState, GateState::Open);
    EXPECT_EQ(barriers[1]->gateState, GateState::Closed);
    // From z -30 the bow would touch the barrier's face at 29.5 when the boat is at 27.3, after
    // about 5.7 s, while the barrier is closed. Unhindered, the boat would be past 32 by now.
    seconds(1.3); // 6.2 s
    EXPECT_LT(boat.transform().position().z, 28.0f);
    // The barrier starts to turn at 6.3 s and is open by 6.9 s, which leaves about 0.8 s, or 8
    // units at full speed, to get from 27.3 past 31.
    seconds(1.5);
    EXPECT_GT(boat.transform().position().z, 31.0f); // through once it opened
}

} // namespace
