// The fight's shot against the sea: the pooled impact, the monster's one answer per shot, and no
// answer once the boat has sunk.
#include "LevelEnd/Attacks/MonsterAttackAbility.h"
#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "LevelEnd/Projectiles/Projectile.h"
#include "Quirn/Contacts/ObjectPool.h"
#include "engine/content/Template.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/LocalPublishingSdk.h"

#include <gtest/gtest.h>

namespace {

class ShotAtSea : public ::testing::Test {
protected:
    void SetUp() override {
        // The SDK is installed process-wide, not in the world, so TearDown has to uninstall it or
        // it would carry over into the next test.
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>());
        engine::PhysicsWorld::of(world);
        engine::World::ActivationBatch batch(world);
        engine::GameObject& sea = engine::GameObject::create("Sea");
        sea.setLayer(Projectile::kImpactLayer);
        // A box 2 high centred at y -1 puts the sea's surface at y 0. With a depth of 100 around z
        // 40 it reaches from z -10 to z 90.
        sea.transform().setPosition({0, -1, 40});
        auto& box = sea.addComponent<engine::BoxCollider>();
        box.setSize({100, 2, 100});
        box.setTrigger(true);
        engine::GameObject& boat = engine::GameObject::create("Boat");
        health = &boat.addComponent<BoatHealth>();
        engine::GameObject& monster = engine::GameObject::create("Monster");
        attack = &monster.addComponent<MonsterAttackAbility>();
        // With no delay of its own, the monster's answer falls inside the short waits the tests
        // use.
        attack->shootDelay = 0.0f;
        attack->projectile = engine::Template::load("@templates/fight/water_impact.json");
        // The event is static and outlives the fixture while the listener captures this, so
        // TearDown must remove it by the id kept here.
        launches = MonsterAttackAbility::attackEvent.add([this] { ++launched; });
    }
    void TearDown() override {
        MonsterAttackAbility::attackEvent.remove(launches);
        engine::PublishingSdk::uninstall();
    }
    // A pool tagged "ObjectPool" whose copies are all taken (or that has none yet).
    Quirn::Common::ObjectPool& emptyPool() {
        // An amount of zero gives a pool that can be found by its tag but has nothing to hand out.
        // The returned reference lets a test raise the amount before the first frame runs.
        engine::World::ActivationBatch batch(world);
        engine::GameObject& holder = engine::GameObject::create("Pool");
        holder.setTag("ObjectPool");
        auto& pool = holder.addComponent<Quirn::Common::ObjectPool>();
        pool.objectToPool = engine::Template::load("@templates/fight/water_impact.json");
        pool.amountToPool = 0;
        return pool;
    }
    // A shot fired down at the sea ahead.
    Projectile& fire() {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& shot = engine::GameObject::create("Shot");
        shot.transform().setPosition({0, 10, 0});
        auto& projectile = shot.addComponent<Projectile>();
        // From (0, 10, 0) this line drops 10 over 40 units, so it meets the surface at z 40, the
        // middle of the sea. It is normalized because it stands for a direction and not a
        // distance.
        projectile.direction = glm::normalize(glm::vec3(0, -10, 40));
        projectile.waterLevel = -50.0f; // only the sea's collider stops it
        return projectile;
    }
    void seconds(double time) {
        // Time advances in whole frames of a sixtieth of a second, so a wait that is no multiple
        // of that is rounded up by a frame.
        for (double t = 0; t < time; t += 1.0 / 60) world.frame(1.0 / 60);
    }

    engine::World world;
    BoatHealth* health = nullptr;
    MonsterAttackAbility* attack = nullptr;
    engine::ListenerId launches;
    int launched = 0;
};

TEST_F(ShotAtSea, WithNoPooledImpactFreeTheShotStillEndsAndTheMonsterAnswersOnce) {
    emptyPool();
    // The Ref turns false once the object is destroyed, which lets the test ask about the shot
    // after its removal. A plain reference would dangle there.
    engine::Ref<engine::GameObject> shot(fire().gameObject());
    seconds(0.3);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->getComponent<Projectile>()->complete) << "the sea stopped it";
    // This brings the total to 1.5 s, enough for the flight and the second that passes between
    // contact and removal.
    seconds(1.2);
    EXPECT_FALSE(shot) << "removed a second after the contact";
    EXPECT_EQ(launched, 1);
    seconds(5.0);
    EXPECT_EQ(launched, 1) << "its lifetime ending later makes no second attack";
}

TEST_F(ShotAtSea, ThePooledImpactShowsWhereTheShotMetTheSea) {
    // The pool was built with no copies and no frame has run yet, so raising the amount here still
    // takes effect when the frames below fill it.
    Quirn::Common::ObjectPool& pool = emptyPool();
    pool.amountToPool = 2;
    seconds(0.1); // the pool makes its copies
    fire();
    seconds(0.3);
    int shown = 0;
    // Exactly one of the two copies may be active, and it must lie within 0.5 of the surface at y
    // 0, not at the height of 10 where the shot began.
    for (const auto& copy : pool.pooledObjects)
        if (copy && copy->activeSelf()) {
            ++shown;
            EXPECT_NEAR(copy->transform().position().y, 0.0f, 0.5f);
        }
    EXPECT_EQ(shown, 1);
}

TEST_F(ShotAtSea, AfterTheBoatSankTheMonsterDoesNotAnswer) {
    // The boat is sunk before the shot exists, so the answer has to be held back by the boat's
    // state and not by anything in the shot. There is no pool in this test either, and the shot
    // must still end.
    health->StartKill();
    engine::Ref<engine::GameObject> shot(fire().gameObject());
    // The first test sees its answer within 1.5 s, so a count still at zero after 1.6 s means no
    // answer and not a late one.
    seconds(1.6);
    EXPECT_FALSE(shot);
    EXPECT_EQ(launched, 0);
}

} // namespace
