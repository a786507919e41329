#pragma once
// A real level scene, headless: the game state as the boot scene leaves it, the course the level
// mapper would choose, a local publishing SDK settling videos at once, and a finger on the touch feed.
#include "BoatScriptable/MonsterScriptableObject.h"
#include "Quirn/State/GameManager.h"
#include "support/FreshGameState.h"
#include "support/GameHolder.h"
#include "Runner/Boat/InputManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/TouchFeed.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/RenderSetup.h"
#include "engine/services/LocalPublishingSdk.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class RunnerLevel : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        gameState.begin("level");
        engine::Input::setScreenSize(kWidth, kHeight);
        engine::Input::setTouches({});
        useAds(engine::AdsMode::Watch);
    }
    void TearDown() override {
        world.reset();
        engine::PublishingSdk::uninstall();
        engine::Input::setTouches({});
        gameState.end();
    }

    void useAds(engine::AdsMode mode) {
        engine::LocalPublishingOptions options;
        options.ads = mode;
        options.adSeconds = 0;
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(options));
    }

    // The level scene with `course` (a course template) on level `playCounter`; `prepare` sets up the
    // rest of the game state before the scene loads.
    void load(const std::string& scene, const std::string& course = "", int playCounter = 1,
              const std::function<void(Quirn::Common::GameManager&)>& prepare = {}) {
        world.reset(); // one world at a time: a world restores the one before it when it goes
        world = std::make_unique<engine::World>();
        engine::installRenderSystems(*world, nullptr);
        world->setSceneSource(std::make_shared<engine::ContentSceneSource>());
        test_support::createGameManager(*world);
        Quirn::Common::GameManager& game = *Quirn::Common::GameManager::Instance();
        game.playCounter = playCounter;
        if (!course.empty()) game.levelPrefab = engine::Template::load(course);
        if (prepare) prepare(game);
        ASSERT_TRUE(world->loadSceneNow(scene));
        time = 0;
    }

    void frame() {
        time += kFrame;
        if (each) each();
        feed.publishFrame();
        world->frame(kFrame);
    }
    void runFor(double seconds) {
        const double until = time + seconds;
        while (time < until && !HasFatalFailure()) frame();
    }
    // Runs until `done` holds or `limit` seconds passed; false when it never held.
    bool runUntil(const std::function<bool()>& done, double limit) {
        const double until = time + limit;
        while (time < until && !done()) frame();
        return done();
    }

    // Waits for the start prompt, then puts a finger down mid-screen and keeps it there.
    void startRun() {
        ASSERT_TRUE(runUntil([] { return InputManager::Instance() && InputManager::Instance()->IsReady(); }, 5.0));
        feed.press(0, {kWidth * 0.5f, kHeight * 0.45f});
        ASSERT_TRUE(runUntil([] { return InputManager::Instance()->IsStarted(); }, 1.0));
    }
    // The level scene on level 2 with `monster` (of a list of `monsterCount`; none for nullptr), the
    // runner's fire begun and the boat moved on to just before the shooting position.
    void runToTheFight(MonsterScriptableObject::MonsterSceneData* monster, int monsterCount) {
        ASSERT_NO_FATAL_FAILURE(load("VoxelLoader", "@templates/courses/calm_bay.json", 2,
                                     [&](Quirn::Common::GameManager& game) {
                                         game._monster = monster;
                                         game.monsterCount = monsterCount;
                                     }));
        ASSERT_NO_FATAL_FAILURE(startRun());
        feed.release(0);
        runFor(0.5);
        // The course is the runner's business: skip to its end.
        if (auto* body = boat().gameObject().getComponent<engine::Rigidbody>()) body->setPosition({0, 0, 322});
        boat().transform().setPosition({0, 0, 322});
    }

    // With the finger down, moves the boat's lateral target to x.
    static void steerTo(float x) {
        PlayerController& boat = *PlayerController::Instance();
        boat.SetDeltaPosition((x - boat.TargetPosition()) / (2.0f * boat.MaxXPosition()));
    }
    static PlayerController& boat() { return *PlayerController::Instance(); }

    template <class T> static std::vector<T*> all() { return engine::findObjectsOfType<T>(); }

    test_support::FreshGameState gameState;
    std::unique_ptr<engine::World> world;
    engine::TouchFeed feed;
    std::function<void()> each; // runs at the start of every frame
    double time = 0;
};
