#pragma once
// The level scene with one of the shipped monsters, played frame by frame with a finger on the touch
// feed, up to the sniper's scope: the fight's screenshot tests start from here.
#include "RenderFixture.h"
#include "support/GameHolder.h"

#include "BoatScriptable/MonsterScriptableObject.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "Quirn/State/GameManager.h"
#include "Runner/Boat/InputManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/Template.h"
#include "engine/input/TouchFeed.h"
#include "engine/physics/Rigidbody.h"

#include <functional>
#include <memory>
#include <string>

class FightScene : public engine::testing::RenderTest {
protected:
    // The scene's content and game state on a scratch data folder named after `name`, the course chosen.
    void setUpFight(const std::string& name) {
        useScratchDataFolder(name, false);
        world().setSceneSource(std::make_shared<engine::ContentSceneSource>());
        monsters = engine::AssetRegistry::load<MonsterScriptableObject>("config/monsters.json");
        ASSERT_TRUE(monsters && !monsters->monsters.empty());
        test_support::createGameManager(world());
        auto& game = *Quirn::Common::GameManager::Instance();
        game.monsterCount = static_cast<int>(monsters->monsters.size());
        game.levelPrefab = engine::Template::load("@templates/courses/calm_bay.json");
    }
    // The level scene on level `level` with monster `monster` of the list.
    void load(int level, int monster) {
        auto& game = *Quirn::Common::GameManager::Instance();
        game.playCounter = level;
        game._monster = &monsters->monsters[static_cast<std::size_t>(monster)];
        ASSERT_TRUE(world().loadSceneNow("VoxelLoader"));
    }
    void step() {
        time += 1.0 / 60.0;
        if (each) each();
        feed.publishFrame();
        world().frame(1.0 / 60.0);
    }
    bool playUntil(const std::function<bool()>& done, double limit) {
        for (double until = time + limit; time < until && !done();) step();
        return done();
    }
    // From the start prompt to the sniper's view, the course skipped.
    void reachTheScope() {
        ASSERT_TRUE(playUntil([] { return InputManager::Instance() && InputManager::Instance()->IsReady(); }, 5.0));
        feed.press(0, {kWidth * 0.5f, kHeight * 0.45f});
        ASSERT_TRUE(playUntil([] { return InputManager::Instance()->IsStarted(); }, 1.0));
        feed.release(0);
        playUntil([] { return false; }, 0.5);
        PlayerController& boat = *PlayerController::Instance();
        if (auto* body = boat.gameObject().getComponent<engine::Rigidbody>()) body->setPosition({0, 0, 322});
        boat.transform().setPosition({0, 0, 322});
        ASSERT_TRUE(playUntil([] {
            auto* sniper = engine::findObjectOfType<SniperController>();
            return sniper && sniper->State() == SniperStates::Ready;
        }, 12.0));
    }

    std::shared_ptr<MonsterScriptableObject> monsters;
    engine::TouchFeed feed;
    std::function<void()> each; // runs at the start of every frame
    double time = 0;
};
