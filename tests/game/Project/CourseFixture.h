/*
 * Base class for course tests, which build a scene with the add helpers, step it and then read the
 * components. SetUp has to run before any helper, so a derived SetUp calls it first and a derived
 * TearDown calls the base last. The helpers wire up components inside an activation batch that
 * closes on return, and hand back a reference that the test can go on tuning. Layers tie the
 * pieces together: gates, mud and pickups accept kBoatLayer, and shots list the gate and pickup
 * layers among their targets.
 */
#pragma once
// A small runner course built in code: a boat with its shooter and firing point, and gates, packs and
// buckets placed where a test wants them, in a world with physics, stepped one physics step a frame.
#include "Project/Ammo/AmmoBucket.h"
#include "Project/Ammo/AmmoPack.h"
#include "Project/Ammo/AmmoPackPickup.h"
#include "Project/Ammo/RunnerConveyor.h"
#include "Project/Gates/AmmoBucketUpgradeGate.h"
#include "Project/Gates/Gate.h"
#include "Project/Gates/ShooterGate.h"
#include "Project/Shooting/RunnerProjectile.h"
#include "Project/Shooting/RunnerShooter.h"
#include "Project/Shop/MoneyManager.h"
#include "Project/Tweens/PunchScale.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/ErrorContext.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh3D.h"
#include "engine/storage/SettingsStore.h"
#include "support/FreshGameState.h"

#include <gtest/gtest.h>

#include <string>

class CourseFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50.0; // one physics step a frame
    static constexpr int kBoatLayer = 8;
    static constexpr int kGateLayer = 9;
    static constexpr int kPickupLayer = 11;

    void SetUp() override {
        gameState.begin("course", false);
        engine::PhysicsWorld::of(world);
    }
    // Pairs with begin in SetUp; an override that leaves this call out would leave the game state
    // open.
    void TearDown() override { gameState.end(); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) world.frame(kFrame);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient a hair under a whole
    // number does not lose one: 0.7 s gives about 35, then 35.5, and is cut to 35.
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

    // The speed is spliced between two raw strings, and to_string writes 40 as 40.000000, which is
    // still a valid JSON number. Of the target layers, 9 and 11 repeat kGateLayer and kPickupLayer
    // as literals and must follow them.
    static std::shared_ptr<engine::Template> shotTemplate(float speed = 40.0f) {
        engine::ErrorContext errors(engine::ReadMode::Strict, "test shot");
        auto shot = engine::Template::parse(
            R"({"root": {"name": "Shot", "layer": 10, "components": [
                 {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                 {"type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.3, 0.6]},
                 {"type": "RunnerProjectile", "speed": )" +
                std::to_string(speed) + R"(, "layers": [9, 11, 12]}]}})",
            errors);
        EXPECT_TRUE(shot);
        return shot;
    }

    // The boat at `at`, its firing point 1 above the hull and 2.8 ahead; not sailing until told.
    RunnerShooter& addBoat(glm::vec3 at = glm::vec3(0.0f), bool sailing = false) {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& boat = engine::GameObject::create("Boat");
        boat.setTag("Player");
        boat.setLayer(kBoatLayer);
        boat.transform().setPosition(at);
        auto& body = boat.addComponent<engine::Rigidbody>();
        body.setUseGravity(false);
        // With gravity off, height and rotation are locked as well, so a contact can push the boat
        // along x and z but not lift or turn it.
        body.setConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
        // The hull reaches 1.1 to each side and 2.2 fore and aft of the boat's position; tests
        // that reckon when the boat meets something count from the bow, not from the centre.
        boat.addComponent<engine::BoxCollider>(glm::vec3(2.2f, 1.2f, 4.4f), glm::vec3(0, 0.5f, 0));
        boat.addComponent<PlayerController>().m_AutoMoveForward = sailing;
        auto& punch = boat.addComponent<PunchScale>();
        punch.punchVector = glm::vec3(0.1f);
        punch.punchTime = 0.2f;
        engine::GameObject& muzzle = engine::GameObject::create("ShootingPosition");
        muzzle.transform().setParent(&boat.transform(), false);
        muzzle.transform().setLocalPosition({0, 2.0f, 2.8f});
        auto& shooter = boat.addComponent<RunnerShooter>();
        shooter.projectile = shotTemplate();
        shooter.shootCooldown = 0.3f;
        // At the default shot speed of 40 this gives a reach of 80 units.
        shooter._projectileLifeTime = 2.0f;
        return shooter;
    }

    // A trigger object on `layer`, `size` wide, accepting the boat.
    engine::GameObject& addTrigger(const char* name, int layer, glm::vec3 at, glm::vec3 size) {
        engine::GameObject& object = engine::GameObject::create(name);
        object.setLayer(layer);
        object.transform().setPosition(at);
        auto& box = object.addComponent<engine::BoxCollider>(size, glm::vec3(0, size.y * 0.5f, 0));
        box.setTrigger(true);
        return object;
    }

    // G needs the layers, money and text fields of Gate; returning G& lets a test reach the fields
    // of the derived kind. At 4.5 wide, two gates at x -2.5 and 2.5 cover -4.75 to -0.25 and 0.25
    // to 4.75, so they leave a gap of 0.5 between them.
    template <class G = Gate> G& addGate(float x, float z, float money) {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& object = addTrigger("Gate", kGateLayer, {x, 0, z}, {4.5f, 3.0f, 1.0f});
        auto& gate = object.addComponent<G>();
        gate.layers = {kBoatLayer};
        gate.money = money;
        engine::GameObject& label = engine::GameObject::create("Text");
        label.transform().setParent(&object.transform(), false);
        gate.text = &label.addComponent<engine::TextMesh3D>();
        return gate;
    }

    // A pack of `capacity` rockets (inactive rocket objects) with its pickup.
    AmmoPack& addPack(float x, float z, int capacity) {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& object = addTrigger("Pack", kPickupLayer, {x, 0, z}, {1.6f, 1.6f, 1.6f});
        engine::GameObject& rack = engine::GameObject::create("Rockets");
        rack.transform().setParent(&object.transform(), false);
        for (int i = 0; i < capacity; ++i) {
            engine::GameObject& rocket = engine::GameObject::create("Rocket");
            rocket.transform().setParent(&rack.transform(), false);
            rocket.setActive(false);
        }
        auto& pack = object.addComponent<AmmoPack>();
        // The pack is given the rack and not a number, so its capacity here is the count of rocket
        // children.
        pack.rockets = rack;
        object.addComponent<AmmoPackPickup>().layers = {kBoatLayer};
        return pack;
    }

    // A bucket across the lane with `slots` rack rockets, six stars and its three gates 8 further on.
    AmmoBucket& addBucket(float z, int slots = 16, bool tutorial = false) {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& object = addTrigger("Bucket", kPickupLayer, {0, 0, z}, {10.0f, 4.0f, 1.0f});
        object.setTag("AmmoBucket");
        engine::GameObject& rack = engine::GameObject::create("Rack");
        rack.transform().setParent(&object.transform(), false);
        for (int i = 0; i < slots; ++i) {
            engine::GameObject& rocket = engine::GameObject::create("RackRocket");
            rocket.transform().setParent(&rack.transform(), false);
            // Sixteen slots run from x -4.5 to -4.5 + 0.6 * 15 = 4.5, just inside the 10 wide
            // trigger; more would stick out on the right.
            rocket.transform().setLocalPosition({-4.5f + 0.6f * static_cast<float>(i), 3.0f, 0});
            rocket.setActive(false);
        }
        auto& bucket = object.addComponent<AmmoBucket>();
        bucket.layers = {kBoatLayer};
        bucket.tutorial = tutorial;
        bucket.rocketParent = rack;
        const float gateX[3] = {-3.4f, 0.0f, 3.4f};
        const float gateMoney[3] = {5000, 10000, 20000};
        for (int i = 0; i < 3; ++i) {
            // With a width of 3.2 and centres 3.4 apart, the three gates stand side by side with
            // gaps of 0.2 and cover x -5 to 5.
            engine::GameObject& gateObject =
                addTrigger("BucketGate", kGateLayer, {gateX[i], 0, z + 8.0f}, {3.2f, 3.0f, 3.0f});
            auto& gate = gateObject.addComponent<AmmoBucketUpgradeGate>();
            gate.layers = {kBoatLayer};
            gate.money = gateMoney[i];
            gate.complete = true;
            gate.bucket = bucket;
            bucket.ammoBucketUpgradeGates.emplace_back(gate);
        }
        // A second pass, because a gate can only be linked to the others once all three exist.
        // Each ends up with the two others and not itself.
        for (auto& gate : bucket.ammoBucketUpgradeGates)
            for (auto& other : bucket.ammoBucketUpgradeGates)
                if (other != gate) gate->otherGates.push_back(other);
        return bucket;
    }

    RunnerConveyor& addConveyor() {
        engine::World::ActivationBatch batch(world);
        return engine::GameObject::create("Conveyor").addComponent<RunnerConveyor>();
    }

    MoneyManager& addMoneyManager(float startMoney) {
        // Stored before the component is created, so that the start money is already there when
        // MoneyManager comes up.
        engine::SettingsStore::instance().setFloat(MoneyManager::kStartMoneyKey, startMoney);
        engine::World::ActivationBatch batch(world);
        return engine::GameObject::create("RunMoney").addComponent<MoneyManager>();
    }

    // Declared before the world, so it is destroyed after it; TearDown has ended the state before
    // either goes.
    test_support::FreshGameState gameState;
    engine::World world;
};
