// The monster's fireball: its hit power range, its lead on the boat, and the blow it lands at the end
// of its life.
#include "LevelEnd/Attacks/MonsterProjectile.h"
#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/LocalPublishingSdk.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Gives each test its own world with a boat and one fireball, stepped by hand at 60 frames a
// second. Nothing moves between calls to seconds, so a test can change the ball's fields after
// making it and before the first frame.
class Fireball : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>());
        // A fixed seed makes the rolls the same on each run.
        engine::Random::seed(7);
        engine::PhysicsWorld::of(world);
    }
    void TearDown() override { engine::PublishingSdk::uninstall(); }

    // The boat, tagged "Player", at `at` with 20 points.
    BoatHealth& boatAt(glm::vec3 at) {
        // The batch stays open until the function returns, so the tag, the position and the
        // components are all in place when it closes.
        engine::World::ActivationBatch batch(world);
        engine::GameObject& boat = engine::GameObject::create("Boat");
        boat.setTag("Player");
        boat.transform().setPosition(at);
        boat.addComponent<engine::Rigidbody>().setKinematic(true);
        BoatHealth& health = boat.addComponent<BoatHealth>();
        BoatsScriptableObject::Boat tier;
        tier.health = 20;
        health.SetHealth(tier);
        return health;
    }
    MonsterProjectile& fireballAt(glm::vec3 at) {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& ball = engine::GameObject::create("Fireball");
        ball.transform().setPosition(at);
        ball.addComponent<engine::Rigidbody>().setUseGravity(false);
        auto& projectile = ball.addComponent<MonsterProjectile>();
        return projectile;
    }
    // Runs whole frames and rounds a part frame up: 0.01 seconds still runs one frame.
    void seconds(double time) {
        for (double t = 0; t < time; t += 1.0 / 60) world.frame(1.0 / 60);
    }

    engine::World world;
};

TEST_F(Fireball, HitPowerTakesTheLowerBoundAndNeverTheUpper) {
    boatAt({0, 0, 0});
    MonsterProjectile& ball = fireballAt({0, 0, 50});
    struct Case { int min, max; std::set<int> allowed; };
    for (const Case& c : {Case{2, 5, {2, 3, 4}}, Case{3, 3, {3}}, Case{1, 2, {1}}}) {
        ball.minHitPower = c.min;
        ball.maxHitPower = c.max;
        std::set<int> seen;
        // With 300 rolls a missing value is no matter of luck, so the set comparison shows both
        // that each allowed value turns up and that no other does. Equal bounds, as in 3 and 3,
        // must still give that one value.
        for (int i = 0; i < 300; ++i) seen.insert(ball.RollHitPower());
        EXPECT_EQ(seen, c.allowed) << c.min << ".." << c.max;
    }
}

TEST_F(Fireball, TheLeadGrowsWithDistanceAndVanishesCloseIn) {
    boatAt({0, 0, 0});
    MonsterProjectile& ball = fireballAt({0, 0, 50});
    EXPECT_FLOAT_EQ(ball.LeadFraction(3.0f), 0.0f);
    EXPECT_FLOAT_EQ(ball.LeadFraction(52.5f), 0.5f);
    EXPECT_FLOAT_EQ(ball.LeadFraction(400.0f), 1.0f);
    // Both distances become 20, a range of no width. 40 lies beyond it, yet the expected lead is
    // none rather than full.
    ball._minDistancePredict = ball._maxDistancePredict = 20.0f;
    EXPECT_FLOAT_EQ(ball.LeadFraction(40.0f), 0.0f) << "equal distances give no lead";
}

TEST_F(Fireball, CloseInItFliesStraightAtTheBoatWithoutWeave) {
    boatAt({0, 0, 0});
    MonsterProjectile& ball = fireballAt({0, 0, 4});
    ball.strikeRadius = 0.5f;
    // A huge weave, so that any part of it left at this distance would push the aim off the boat.
    // With no speed and a strike radius of 0.5, the ball stays 4 units away and does not strike.
    ball._deviationAmount = 500.0f;
    ball._speed = 0.0f;
    seconds(0.1);
    EXPECT_LT(glm::length(ball.DeviatedPrediction()), 1e-3f) << "aimed at the boat itself";
    EXPECT_FALSE(ball.Complete());
}

TEST_F(Fireball, OneThatNeverReachesTheBoatStillLandsOneBlowWhenItsLifeEnds) {
    BoatHealth& boat = boatAt({0, 0, 0});
    MonsterProjectile& ball = fireballAt({0, 0, 300});
    ball.minHitPower = ball.maxHitPower = 3;
    ball._speed = 0.0f; // it hangs in the air
    // The plain reference to the ball is no use once the ball is destroyed; this one can still be
    // asked whether the object is there.
    engine::Ref<engine::GameObject> held(ball.gameObject());
    // Copied now, because it is needed again after the ball is gone.
    const double life = ball.lifeTime;
    seconds(life - 0.2);
    EXPECT_EQ(boat.CurrentHealth(), 20);
    // Goes from 0.2 seconds before the end of its life to 0.2 after it, and the blow of 3 takes 20
    // down to 17.
    seconds(0.4);
    EXPECT_EQ(boat.CurrentHealth(), 17);
    EXPECT_FALSE(held) << "the fireball is gone after its blow";
    seconds(life);
    EXPECT_EQ(boat.CurrentHealth(), 17) << "one blow only";
}

TEST_F(Fireball, ItHomesOnTheBoatAndStrikesOnce) {
    BoatHealth& boat = boatAt({0, 0, 0});
    MonsterProjectile& ball = fireballAt({10, 8, 60});
    ball.transform().setRotation(engine::math::lookRotation({0, 0, -1}));
    ball.minHitPower = ball.maxHitPower = 2;
    ball._speed = 30.0f;
    int strikes = 0;
    // Adds up the power instead of counting calls: one blow of 2 gives 2, while a second would
    // give 4.
    const auto id = MonsterProjectile::strikeEvent.add([&](int power) { strikes += power; });
    // Stops half a second before the ball's life ends, so the damage comes from reaching the boat
    // and not from the blow at the end of its life.
    seconds(ball.lifeTime - 0.5);
    // The event is shared by all fireballs and the listener refers to a local variable, so it must
    // go before the test returns.
    MonsterProjectile::strikeEvent.remove(id);
    EXPECT_EQ(boat.CurrentHealth(), 18);
    EXPECT_EQ(strikes, 2);
}

} // namespace
