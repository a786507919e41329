// The level flow on the real documents: boot, the level manager's two ways out, resuming.
#include "Quirn/State/GameManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/Flow/StartingScreen.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "Quirn/Save/SaveFileWriter.h"
#include "engine/storage/FileSystem.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/World.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/content/TextAsset.h"
#include "engine/ui/Text.h"
#include "support/FreshGameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

using Quirn::Common::GameManager;
using Quirn::Common::LevelManager;
using Quirn::Common::SaveLoadSystem;
using Quirn::Common::StartingScreen;

// Each test gets an empty data folder, a local publishing SDK and a world that loads scenes from
// the game's content. Time moves only through runSeconds or single frames, so delays and timeouts
// are counted in simulated time.
class LevelFlow : public ::testing::Test {
protected:
    void SetUp() override {
        gameState.begin("flow", false);
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>());
        world = std::make_unique<engine::World>();
        world->setSceneSource(std::make_shared<engine::ContentSceneSource>());
    }
    void TearDown() override {
        // The world goes first, so its objects are destroyed while the SDK and the data folder are
        // still in place.
        world.reset();
        engine::PublishingSdk::uninstall();
        gameState.end();
    }

    // Runs whole frames of a sixtieth of a second until the time is covered: 0.5 seconds takes
    // about 30 frames, and rounding in the sum may add one.
    void runSeconds(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) world->frame(1.0 / 60);
    }

    // Boots a fresh world on the same data folder, as a restart of the application would.
    void restart() {
        // The manager reference is static and outlives the world, so it is cleared by hand;
        // otherwise the next boot could meet the game state of the previous run. Files in the data
        // folder are left alone, which is what lets a test resume from a save.
        GameManager::instance.reset();
        world.reset();
        world = std::make_unique<engine::World>();
        world->setSceneSource(std::make_shared<engine::ContentSceneSource>());
    }

    // Puts a save in place before a boot. In the PlayerData arguments the tests below rely on the
    // order: scene name first, then money, level number, two progress values, and the monster
    // index last.
    static void writePlayer(const Quirn::Common::PlayerData& saved) {
        engine::FileSystem::replaceAtomically(SaveLoadSystem::PlayerPath(),
                                              Quirn::Common::SaveFileWriter::writePlayer(saved));
    }

    test_support::FreshGameState gameState;
    std::unique_ptr<engine::World> world;
};

// With no player file the level number starts at 1 and the first monster is chosen. The log shows
// the path through the scenes, since only the last one is still active when the test looks.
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
        // The second pass must not inherit the first one's counter of 2, in memory or on disk,
        // because both passes expect to go from 1 to 2.
        restart();
        std::filesystem::remove(SaveLoadSystem::PlayerPath());
        ASSERT_TRUE(world->loadSceneNow("test/LevelFlowOnly"));
        runSeconds(0.1);
        LevelManager* level = engine::findObjectOfType<LevelManager>();
        ASSERT_NE(level, nullptr);
        int raised = 0;
        // The event is static and the listener captures a local by reference, so it has to be
        // removed before the end of the pass; a later raise would write to a dead variable.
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
        // The save holds the transition scene instead of the level just left, together with the
        // level number already raised, so a restart continues after the level.
        const auto saved = SaveLoadSystem::LoadPlayer();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->level, "TransitionSceneCube");
        EXPECT_EQ(saved->playCounter, 2);
    }
}

TEST_F(LevelFlow, TheNextBootResumesInTheTransitionScene) {
    ASSERT_TRUE(world->loadSceneNow("test/LevelFlowOnly"));
    runSeconds(0.1);
    // Leaving the level is what writes the save; the restart below then boots from that file.
    engine::findObjectOfType<LevelManager>()->GotoNextSceneFail();
    runSeconds(0.5);
    restart();
    // Capturing starts after the restart, so the message can only come from the resumed boot and
    // not from leaving the level earlier.
    engine::LogCapture capture;
    ASSERT_TRUE(world->loadSceneNow("Boot"));
    runSeconds(0.3);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Info, "Scene 'TransitionSceneCube' is active"));
}

// After the timeout the game is set up as a ready report would have set it, with the remote values at
// their defaults (the remote "RaceMeta" here is 3, its default 1).
TEST_F(LevelFlow, ASilentPublishingSdkDelaysTheBootButDoesNotHoldItForEver) {
    engine::LocalPublishingOptions silent;
    // No ready delay means this SDK never reports by itself, which leaves the boot to its own
    // timeout.
    silent.readyDelaySeconds = std::nullopt;
    silent.remoteOverrides = {{"RaceMeta", 3}};
    engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(silent));
    engine::LogCapture capture;
    ASSERT_TRUE(world->loadSceneNow("Boot"));
    // The two waits bracket the timeout: after 5 seconds the boot scene must still be active, and
    // after about 11 the tutorial must be.
    runSeconds(5.0);
    EXPECT_EQ(world->activeSceneName(), "Boot");
    runSeconds(6.0);
    EXPECT_EQ(world->activeSceneName(), "VoxelLoaderNewRunnerTutorial");
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "did not report ready"));
    GameManager& game = *GameManager::Instance();
    EXPECT_EQ(game.monsterCount, 6);
    ASSERT_NE(game._monster, nullptr);
    EXPECT_EQ(game._monster->fileName, "Crabzilla");
    EXPECT_EQ(game.ABVariant, 1);
}

// The counterpart of the silent case: the same remote value of 3 is taken once the SDK reports
// ready, where the timeout leaves the variant at 1.
TEST_F(LevelFlow, AReadySdkGivesTheRemoteVariant) {
    engine::LocalPublishingOptions options;
    options.remoteOverrides = {{"RaceMeta", 3}};
    engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(options));
    ASSERT_TRUE(world->loadSceneNow("Boot"));
    runSeconds(1.0);
    EXPECT_EQ(GameManager::Instance()->ABVariant, 3);
}

// The SDK may report ready before the boot routine has loaded the game: the handler then waits for the
// loaded monster index instead of choosing with the default one.
TEST_F(LevelFlow, AReadyReportBeforeTheGameIsLoadedUsesTheLoadedMonster) {
    writePlayer(Quirn::Common::PlayerData("TransitionSceneCube", 10.0f, 4, 1, 1, 1));
    engine::LocalPublishingOptions silent;
    // The SDK stays silent so that the only ready report is the one this test makes by hand.
    silent.readyDelaySeconds = std::nullopt;
    silent.remoteOverrides = {{"RaceMeta", 3}};
    engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(silent));
    auto monsters = std::make_shared<MonsterScriptableObject>();
    monsters->monsters.resize(2);
    StartingScreen* screen = nullptr;
    {
        // The monster list is assigned while the batch is still open, so the screen already has it
        // when the scope closes.
        engine::World::ActivationBatch batch(*world);
        screen = &engine::GameObject::create("StartingScreen").addComponent<StartingScreen>();
        screen->monsters = monsters;
    }
    screen->OnPublisherSdkReady();
    // The report came before any frame, so it is held back. The single frame that follows must
    // both load the save and complete the setup.
    EXPECT_FALSE(screen->SdkActivated());
    world->frame(1.0 / 60);
    GameManager& game = *GameManager::Instance();
    EXPECT_TRUE(screen->SdkActivated());
    EXPECT_EQ(game.monsterIndex, 1);
    // Compares addresses: the game points into the list itself, so the list must outlive that use
    // and must not be resized meanwhile.
    EXPECT_EQ(game._monster, &monsters->monsters[1]);
    EXPECT_EQ(game.monsterCount, 2);
    EXPECT_EQ(game.ABVariant, 3);
}

// An entry without a voxel text is passed over when the names are taken and when the other texts are released.
TEST_F(LevelFlow, AMonsterEntryWithoutAVoxelTextIsPassedOver) {
    auto kraken = engine::TextAsset::load("@resources/Monsters/Kraken.json");
    ASSERT_TRUE(kraken);
    // Both chosen entries are the ones without a text. Entry 1, the only one with a text, is
    // therefore never the chosen one and must be released in both passes.
    for (const int chosen : {0, 2}) {
        restart();
        writePlayer(Quirn::Common::PlayerData("TransitionSceneCube", 10.0f, 4, 1, 1, chosen));
        auto monsters = std::make_shared<MonsterScriptableObject>();
        monsters->monsters.resize(3);
        monsters->monsters[0].fileName = "Ghost";
        monsters->monsters[1].jsonFile = kraken;
        monsters->monsters[2].fileName = "Shade";
        engine::LogCapture capture;
        // Takes each name from its voxel text: entry 1 starts unnamed and becomes Kraken, while
        // Ghost and Shade keep the names they were given.
        monsters->OnEnable();
        EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "Monster 0 has no voxel text"));
        EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "Monster 2 has no voxel text"));
        EXPECT_EQ(monsters->monsters[0].fileName, "Ghost");
        EXPECT_EQ(monsters->monsters[1].fileName, "Kraken");
        engine::Ref<StartingScreen> screen;
        {
            engine::World::ActivationBatch batch(*world);
            screen = &engine::GameObject::create("StartingScreen").addComponent<StartingScreen>();
            screen->monsters = monsters;
        }
        // Waits at most 60 frames, one simulated second, so a screen that never activates fails
        // the assertion below instead of looping.
        for (int frame = 0; frame < 60 && !screen->SdkActivated(); ++frame) world->frame(1.0 / 60);
        ASSERT_TRUE(screen->SdkActivated());
        GameManager& game = *GameManager::Instance();
        EXPECT_EQ(game._monster, &monsters->monsters[static_cast<std::size_t>(chosen)]) << chosen;
        EXPECT_EQ(game._monster->jsonFile, nullptr) << chosen;
        EXPECT_EQ(monsters->monsters[1].jsonFile, nullptr) << chosen; // released: not the chosen one
    }
}

// Only the game's levels resume; anything else starts at the tutorial and keeps the rest of the state.
TEST_F(LevelFlow, ASavedSceneThatIsNotALevelStartsTheTutorialAndKeepsTheRest) {
    // Covers scenes that can be loaded but are not levels, a name with no scene behind it, and a
    // save with no name at all.
    const std::optional<std::string> levels[] = {"Boot", "test/LevelFlowOnly", "NoSuchScene", "", std::nullopt};
    for (const auto& level : levels) {
        const std::string name = level.value_or("(null)");
        restart();
        writePlayer(Quirn::Common::PlayerData(level, 55.0f, 7, 2, 3, 0));
        engine::LogCapture capture;
        ASSERT_TRUE(world->loadSceneNow("Boot"));
        runSeconds(1.0);
        EXPECT_EQ(world->activeSceneName(), "VoxelLoaderNewRunnerTutorial") << name;
        const auto& lines = capture.lines();
        // The boot scene must become active exactly once. A saved name of Boot that was followed
        // would load it again, and could do so without end.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const engine::LogLine& line) { return line.text.find("Scene 'Boot' is active") != std::string::npos; }),
                  1)
            << name;
        EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "is not one of the game's levels")) << name;
        GameManager& game = *GameManager::Instance();
        EXPECT_EQ(game.playCounter, 7) << name;
        EXPECT_EQ(game.progressEndLevel, 3) << name;
        EXPECT_EQ(game.GetResource(0), 55.0f) << name;
        // The rejected name is also replaced in the game state, so it is not carried into the next
        // save.
        EXPECT_EQ(game.currentLevel, "VoxelLoaderNewRunnerTutorial") << name;
    }
}

// A player file far too large to read is a damaged one: the boot goes on with a new game.
TEST_F(LevelFlow, AHugePlayerFileStartsANewGameInsteadOfFreezingTheBoot) {
    // The folder must exist before the stream opens, or no file would be created and resizing it
    // would throw.
    std::filesystem::create_directories(gameState.folder());
    std::ofstream(SaveLoadSystem::PlayerPath()).put('x');
    // Two to the power 40 bytes is one tebibyte, so reading the file whole would exhaust memory or
    // stall the boot.
    std::filesystem::resize_file(SaveLoadSystem::PlayerPath(), std::uintmax_t{1} << 40); // sparse
    ASSERT_TRUE(world->loadSceneNow("Boot"));
    runSeconds(1.0);
    EXPECT_EQ(world->activeSceneName(), "VoxelLoaderNewRunnerTutorial");
    EXPECT_EQ(GameManager::Instance()->playCounter, 1);
}

// The shipped list has 6 monsters, so valid indexes are 0 to 5 and the stored 7 falls back to 0
// with a warning.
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
    // Restart loads the scene named in this field, so the test points it at the scene it is
    // running in.
    level->currentLevel = "test/LevelFlowOnly";
    level->RestartScene();
    runSeconds(0.1);
    EXPECT_EQ(world->activeSceneName(), "test/LevelFlowOnly");
    // A restart is not progress: the number stays at 1, although the player file is written all
    // the same.
    EXPECT_EQ(GameManager::Instance()->playCounter, 1);
    EXPECT_TRUE(SaveLoadSystem::LoadPlayer());
}

// A folder in the player file's place (a full disk fails the same way): both ways a level is left, and a
// restart, log the failure once and go on; once the file can be written, the next save point writes it.
TEST_F(LevelFlow, AFailedSaveStillLeavesOrRestartsTheLevelAndTheNextSavePointWritesIt) {
    ASSERT_TRUE(world->loadSceneNow("test/LevelFlowOnly"));
    runSeconds(0.1);
    // A directory under the file's name makes every write to that path fail, without depending on
    // permissions.
    std::filesystem::create_directories(SaveLoadSystem::PlayerPath());
    int raised = 0;
    const auto listener = LevelManager::gotoNextScene.add([&] { ++raised; });
    engine::LogCapture capture;
    LevelManager* level = engine::findObjectOfType<LevelManager>();
    level->currentLevel = "test/LevelFlowOnly";
    level->RestartScene();
    runSeconds(0.1);
    // The restart reloaded the scene, so the earlier pointer belongs to a destroyed object and the
    // manager has to be looked up again.
    engine::findObjectOfType<LevelManager>()->GotoNextSceneFail();
    runSeconds(0.5);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(GameManager::Instance()->playCounter, 2);
    // Two saves have failed by now, one from the restart and one from leaving the level, yet only
    // one error is logged.
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 1) << "logged when the failures start, not at every save";
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Failed saving the player file"));

    // Removing works because the directory is still empty; a leftover file inside it would make
    // this call throw.
    std::filesystem::remove(SaveLoadSystem::PlayerPath());
    ASSERT_TRUE(world->loadSceneNow("test/LevelFlowOnly"));
    runSeconds(0.1);
    engine::findObjectOfType<LevelManager>()->GotoNextScene();
    runSeconds(2.5);
    LevelManager::gotoNextScene.remove(listener);
    EXPECT_EQ(raised, 2);
    ASSERT_TRUE(SaveLoadSystem::LoadPlayer());
    // The number kept rising in memory while saving failed: 1 to 2 on the failed way out, then 2
    // to 3 here. The first successful save therefore holds 3, with nothing lost.
    EXPECT_EQ(SaveLoadSystem::LoadPlayer()->playCounter, 3);
}

TEST_F(LevelFlow, TheLevelNumberStopsAtTheLargestInt) {
    ASSERT_TRUE(world->loadSceneNow("test/LevelFlowOnly"));
    runSeconds(0.1);
    // Adding one to the largest int would be signed overflow, which is undefined behaviour, so the
    // counter has to stay where it is. The value must also survive being written and read back.
    GameManager::Instance()->playCounter = std::numeric_limits<int>::max();
    engine::findObjectOfType<LevelManager>()->GotoNextSceneFail();
    runSeconds(0.5);
    EXPECT_EQ(GameManager::Instance()->playCounter, std::numeric_limits<int>::max());
    EXPECT_EQ(SaveLoadSystem::LoadPlayer()->playCounter, std::numeric_limits<int>::max());
}

// SetResource refuses an id that has no resource (logged); UpdateResource ignores a missing array silently.
TEST_F(LevelFlow, ResourceChangesForResourcesThatDoNotExistChangeNothing) {
    ASSERT_TRUE(world->loadSceneNow("test/LevelFlowOnly"));
    runSeconds(0.1);
    LevelManager* level = engine::findObjectOfType<LevelManager>();
    GameManager& game = *GameManager::Instance();
    level->SetResource(0, 700);
    engine::LogCapture capture;
    // Only id 0 exists here, so the ids below, just past and far past the valid range each log one
    // error and leave the 700 and its label untouched.
    for (const int id : {-1, 1, 5}) level->SetResource(id, 10);
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 3);
    EXPECT_EQ(game.GetResource(0), 700);
    EXPECT_EQ(engine::GameObject::find("MoneyText")->getComponent<engine::Text>()->text, "700");

    // With the whole array gone even id 0 is refused. SetResource brings the error count from 3 to
    // 4; UpdateResource leaves it at 4 and adds nothing to the level's money.
    game.resources.reset();
    level->SetResource(0, 10);
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 4);
    level->UpdateResource(0, 10);
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 4);
    EXPECT_EQ(level->_levelMoney, 0);
}

TEST_F(LevelFlow, UpdateResourceCountsLevelMoneyButSetResourceDoesNot) {
    ASSERT_TRUE(world->loadSceneNow("test/LevelFlowOnly"));
    runSeconds(0.1);
    LevelManager* level = engine::findObjectOfType<LevelManager>();
    GameManager& game = *GameManager::Instance();
    level->SetResource(0, 1000);
    // The total becomes 1000 + 1500 = 2500, but only the 1500 counts as earned in this level. From
    // these amounts on the labels are shortened, 1500 to 1.5K and 2500 to 2.5K, while 700 in the
    // test above is shown in full.
    level->UpdateResource(0, 1500);
    EXPECT_EQ(game.GetResource(0), 2500);
    EXPECT_EQ(level->_levelMoney, 1500);
    EXPECT_EQ(level->levelMoney, "1.5K");
    EXPECT_EQ(engine::GameObject::find("MoneyText")->getComponent<engine::Text>()->text, "2.5K");
}

} // namespace
