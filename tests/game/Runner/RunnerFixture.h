#pragma once
// A world with a boat (helpers act on the current world, so a case may open a fresh one) on a frictionless course and the runner input, stepped with fixed frames and
// driven through a touch feed the way the platform drives it.
#include "Runner/Boat/InputManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/TouchFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

class RunnerFixture : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 1000;
    static constexpr int kScreenHeight = 2000;
    static constexpr double kFrame = 1.0 / 50.0; // one physics step per frame

    void SetUp() override {
        engine::Input::setScreenSize(kScreenWidth, kScreenHeight);
        engine::Input::setTouches({});
        engine::PhysicsWorld::of(world);
    }
    void TearDown() override { engine::Input::setTouches({}); }

    PlayerController& addBoat(glm::vec3 at = glm::vec3(0.0f), bool autoMove = true) {
        engine::World::ActivationBatch batch(engine::World::current());
        engine::GameObject& boat = engine::GameObject::create("Boat");
        boat.transform().setPosition(at);
        auto& body = boat.addComponent<engine::Rigidbody>();
        body.setUseGravity(false);
        body.setConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
        boat.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
        auto& player = boat.addComponent<PlayerController>();
        player.m_AutoMoveForward = autoMove;
        return player;
    }

    // The input with its start screen: `prompt` under `startScreen`, hidden until input is ready.
    InputManager& addInput() {
        engine::World::ActivationBatch batch(engine::World::current());
        startScreen = &engine::GameObject::create("StartScreen");
        prompt = &engine::GameObject::create("Prompt");
        prompt->transform().setParent(&startScreen->transform());
        prompt->setActive(false);
        auto& input = engine::GameObject::create("InputManager").addComponent<InputManager>();
        input.start = prompt;
        return input;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            feed.publishFrame();
            engine::World::current().frame(kFrame);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
    void waitUntilReady() { seconds(2.6); }

    float boatX() const { return PlayerController::Instance()->transform().position().x; }

    engine::World world;
    engine::TouchFeed feed;
    engine::GameObject* startScreen = nullptr;
    engine::GameObject* prompt = nullptr;
};
