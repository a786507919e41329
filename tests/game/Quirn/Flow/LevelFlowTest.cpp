// The level flow on the real documents: boot, the level manager's two ways out, resuming.
#include "Quirn/State/GameManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "Quirn/Save/SaveFileWriter.h"
#include "engine/storage/FileSystem.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/World.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Quirn::Common::GameManager;
using Quirn::Common::LevelManager;
using Quirn::Common::SaveLoadSystem;

class LevelFlow : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("wakefire-flow-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        engine::DataFolder::set(folder);
        GameManager::instance.reset();
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>());
        world = std::make_unique<engine::World>();
        world->setSceneSource(std::make_shared<engine::ContentSceneSource>());
    }
    void TearDown() override {
        world.reset();
        engine::PublishingSdk::uninstall();
        std::filesystem::remove_all(folder);
    }

    void runSeconds(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) world->frame(1.0 / 60);
    }

    // Boots a fresh world on the same data folder, as a restart of the application would.
    void restart() {
        GameManager::instance.reset();
        world.reset();
        world = std::make_unique<engine::World>();
        world->setSceneSource(std::make_shared<engine::ContentSceneSource>());
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::World> world;
};

TEST_F(LevelFlow, ANewGameBootsIntoTheTutorialAtLevelOne) {
    engine::LogCapture capture;
    ASSERT_TRUE(world->loadSceneNow("Boot"));
    runSeconds(1.0);
    EXPECT_EQ(world->activeSceneName(), "VoxelLoaderNewRunnerTutorial");
    GameManager& game = *GameManager::Instance();
    EXPECT_EQ(game.playCounter, 1);
    EXPECT_EQ(game.monsterIndex, 0);
    EXPECT_EQ(game.progressStartLevel, 1);
    EXPECT_EQ(game.progressEndLevel, 1);
    EXPECT_EQ(game.ABVariant, 1);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Info, "Scene 'Boot' is active"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Info, "Scene 'VoxelLoaderNewRunnerTutorial' is active"));
    auto* levelText = engine::GameObject::find("LevelText");
    ASSERT_NE(levelText, nullptr);
    EXPECT_EQ(levelText->getComponent<engine::Text>()->text, "Level 1");
}

TEST_F(LevelFlow, EitherWayOutRaisesTheLevelStoresTheTransitionAndSaves) {
    for (const bool winning : {false, true}) {
        restart();
        std::filesystem::remove(SaveLoadSystem::PlayerPath());
        ASSERT_TRUE(world->loadSceneNow("test/LevelFlowOnly"));
        runSeconds(0.1);
        LevelManager* level = engine::findObjectOfType<LevelManager>();
        ASSERT_NE(level, nullptr);
        int raised = 0;
        const auto listener = LevelManager::gotoNextScene.add([&] { ++raised; });
        if (winning)
            level->GotoNextScene();
        else
            level->GotoNextSceneFail();
        level->GotoNextSceneFail(); // a second request while leaving changes nothing
        runSeconds(0.5);
        LevelManager::gotoNextScene.remove(listener);
        EXPECT_EQ(raised, 1) << winning;
        EXPECT_EQ(GameManager::Instance()->playCounter, 2) << winning;
        const auto saved = SaveLoadSystem::LoadPlayer();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->level, "TransitionSceneCube");
        EXPECT_EQ(saved->playCounter, 2);
    }
}

TEST_F(LevelFlow, TheNextBootResumesInTheTransitionScene) {
    ASSERT_TRUE(world->loadSceneNow("test/LevelFlowOnly"));
    runSeconds(0.1);
    engine::findObjectOfType<LevelManager>()->GotoNextSceneFail();
    runSeconds(0.5);
    restart();
    engine::LogCapture capture;
    ASSERT_TRUE(world->loadSceneNow("Boot"));
    runSeconds(0.3);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Info, "Scene 'TransitionSceneCube' is active"));
}

TEST_F(LevelFlow, ASilentPublishingSdkDelaysTheBootButDoesNotHoldItForEver) {
    engine::LocalPublishingOptions silent;
    silent.readyDelaySeconds = std::nullopt;
    engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(silent));
    engine::LogCapture capture;
    ASSERT_TRUE(world->loadSceneNow("Boot"));
    runSeconds(5.0);
    EXPECT_EQ(world->activeSceneName(), "Boot");
    runSeconds(6.0);
    EXPECT_EQ(world->activeSceneName(), "VoxelLoaderNewRunnerTutorial");
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "did not report ready"));
}

TEST_F(LevelFlow, AStoredMonsterPastTheListStartsAtTheFirstMonster) {
    Quirn::Common::PlayerData saved("TransitionSceneCube", 10.0f, 4, 1, 1, 7);
    engine::FileSystem::replaceAtomically(SaveLoadSystem::PlayerPath(),
                                          Quirn::Common::SaveFileWriter::writePlayer(saved));
    engine::LogCapture capture;
    ASSERT_TRUE(world->loadSceneNow("Boot"));
    runSeconds(0.5);
    EXPECT_EQ(GameManager::Instance()->monsterIndex, 0);
    ASSERT_NE(GameManager::Instance()->_monster, nullptr);
    EXPECT_EQ(GameManager::Instance()->_monster->fileName, "Crabzilla");
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "past the list"));
}

TEST_F(LevelFlow, RestartKeepsTheLevelNumberAndReloadsItsOwnScene) {
    ASSERT_TRUE(world->loadSceneNow("test/LevelFlowOnly"));
    runSeconds(0.1);
    LevelManager* level = engine::findObjectOfType<LevelManager>();
    level->currentLevel = "test/LevelFlowOnly";
    level->RestartScene();
    runSeconds(0.1);
    EXPECT_EQ(world->activeSceneName(), "test/LevelFlowOnly");
    EXPECT_EQ(GameManager::Instance()->playCounter, 1);
    EXPECT_TRUE(SaveLoadSystem::LoadPlayer());
}

TEST_F(LevelFlow, UpdateResourceCountsLevelMoneyButSetResourceDoesNot) {
    ASSERT_TRUE(world->loadSceneNow("test/LevelFlowOnly"));
    runSeconds(0.1);
    LevelManager* level = engine::findObjectOfType<LevelManager>();
    GameManager& game = *GameManager::Instance();
    level->SetResource(0, 1000);
    level->UpdateResource(0, 1500);
    EXPECT_EQ(game.GetResource(0), 2500);
    EXPECT_EQ(level->_levelMoney, 1500);
    EXPECT_EQ(level->levelMoney, "1.5K");
    EXPECT_EQ(engine::GameObject::find("MoneyText")->getComponent<engine::Text>()->text, "2.5K");
}

} // namespace
