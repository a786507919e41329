/*
 * Drives the game manager and SaveLoadSystem against real files in a test folder, and checks both
 * what comes back and what is logged. A test places a manager, changes its fields and saves, then
 * reads the file with LoadPlayer or has a manager take it in through LoadGame. Files that a
 * manager would not write are planted with writePlayerFile or as raw bytes. GameManager::instance
 * is shared state: a second manager beside a living one removes itself, so the loops reuse the one
 * that is there.
 */
#include "Quirn/State/GameManager.h"
#include "Quirn/State/MoneyCheck.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "Quirn/Save/SaveFileWriter.h"
#include "engine/core/World.h"
#include "engine/storage/FileSystem.h"
#include "support/FreshGameState.h"
#include "support/GameHolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <filesystem>
#include <fstream>
#include <span>
#include <unistd.h>

namespace {

using Quirn::Common::GameManager;
using Quirn::Common::Resource;
using Quirn::Common::SaveLoadSystem;

// A fresh world and an empty data folder for each test.
class GameState : public ::testing::Test {
protected:
    void SetUp() override {
        gameState.begin("gm");
    }
    void TearDown() override { gameState.end(); }

    // A manager as a boot scene holds it: a money resource set in the editor.
    GameManager& placedManager(float money = 100) {
        return test_support::createGameManager(world, money);
    }

    // Members are destroyed in reverse order, so the world outlives gameState and still exists
    // when TearDown ends it.
    engine::World world;
    test_support::FreshGameState gameState;
};

// No save exists yet in this test's folder, so LoadGame falls back to the new-game values. A
// missing file is logged as a warning, unlike a damaged one, which is an error.
TEST_F(GameState, AFreshInstallStartsTheTutorialAtLevelOne) {
    engine::LogCapture capture;
    GameManager& manager = placedManager();
    manager.LoadGame();
    EXPECT_EQ(manager.currentLevel, "VoxelLoaderNewRunnerTutorial");
    EXPECT_EQ(manager.playCounter, 1);
    EXPECT_EQ(manager.monsterIndex, 0);
    EXPECT_EQ(manager.progressStartLevel, 1);
    EXPECT_EQ(manager.progressEndLevel, 1);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "Save file not found in " + SaveLoadSystem::PlayerPath()));
}

// Each field gets a value unlike its new-game default, so a field left out of the file would show.
// 1234.5 has an exact float form, which lets the money be compared without a tolerance.
TEST_F(GameState, SaveThenLoadRestoresEveryField) {
    GameManager& manager = placedManager(1234.5f);
    manager.currentLevel = "TransitionSceneCube";
    manager.playCounter = 7;
    manager.progressStartLevel = 3;
    manager.progressEndLevel = 4;
    manager.monsterIndex = 2;
    manager.SaveGame();
    const auto data = SaveLoadSystem::LoadPlayer();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->level, "TransitionSceneCube");
    EXPECT_EQ(data->resource, 1234.5f);
    EXPECT_EQ(data->playCounter, 7);
    EXPECT_EQ(data->progressStartLevel, 3);
    EXPECT_EQ(data->progressEndLevel, 4);
    EXPECT_EQ(data->monsterIndex, 2);
    EXPECT_TRUE(data->prices.empty());
}

TEST_F(GameState, NextMonsterWrapsAndIsReportedOnce) {
    struct Case {
        int index, count, expected;
    };
    // The index steps by one and wraps at the count: 0 of 3 gives 1, 2 of 3 gives 0. A count of 0
    // must give 0 too, where a plain remainder would divide by zero.
    for (const Case c : {Case{0, 3, 1}, Case{2, 3, 0}, Case{0, 1, 0}, Case{0, 0, 0}}) {
        GameManager& manager = GameManager::instance ? *GameManager::instance : placedManager();
        manager.monsterIndex = c.index;
        manager.monsterCount = c.count;
        manager.NextMonster();
        EXPECT_EQ(manager.monsterIndex, c.expected) << c.index << " of " << c.count;
        // Reading the flag clears it: the first call after NextMonster returns true, the second
        // false.
        EXPECT_TRUE(manager.NextMonsterLoaded());
        EXPECT_FALSE(manager.NextMonsterLoaded());
        // The test does not call SaveGame, so finding the new index in the file shows that
        // NextMonster saves by itself.
        EXPECT_EQ(SaveLoadSystem::LoadPlayer()->monsterIndex, c.expected);
    }
}

TEST_F(GameState, ASecondManagerRemovesItsOwnObject) {
    GameManager& first = placedManager();
    GameManager& second = placedManager();
    // Taken while the second object still exists: the plain reference to its component must not be
    // used after the frame below, but a Ref can be asked whether its object is gone.
    engine::Ref<engine::GameObject> secondObject(second.gameObject());
    world.frame(0.01);
    EXPECT_EQ(GameManager::Instance(), &first);
    EXPECT_FALSE(secondObject);
}

// With no manager in the world, Instance() creates one. Its infinite money lasts only until a
// load: the file planted below holds 50, and LoadGame replaces infinity with that.
TEST_F(GameState, AManagerCreatedOnDemandHasInfiniteMoneyUntilLoaded) {
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "GameManager");
    EXPECT_TRUE(std::isinf(manager->GetResource(0)));
    Quirn::Common::PlayerData saved("VoxelLoader", 50.0f, 3, 1, 1, 0);
    engine::FileSystem::replaceAtomically(SaveLoadSystem::PlayerPath(),
                                          Quirn::Common::SaveFileWriter::writePlayer(saved));
    manager->LoadGame();
    EXPECT_EQ(manager->GetResource(0), 50.0f);
}

TEST_F(GameState, OnlyMoneySurvivesARestart) {
    GameManager& manager = placedManager(10);
    auto& gems = manager.gameObject().addComponent<Resource>();
    gems.totalAmount = 5;
    // Money is resource 0, so the gems become resource 1; the indices passed to IncreaseResource
    // and GetResource depend on this order.
    manager.resources->push_back(engine::Ref<Resource>(gems));
    manager.IncreaseResource(0, 90);
    manager.IncreaseResource(1, 20);
    manager.SaveGame();
    // The old manager has to be gone at once: while it lives, the one placed next would count as a
    // second manager and remove itself.
    engine::destroyImmediate(manager.gameObject());
    GameManager& restarted = placedManager(10);
    auto& freshGems = restarted.gameObject().addComponent<Resource>();
    freshGems.totalAmount = 5;
    restarted.resources->push_back(engine::Ref<Resource>(freshGems));
    restarted.LoadGame();
    // Money comes from the file: 10 + 90 = 100. The gems had reached 5 + 20 = 25, but that is not
    // saved, so the new component keeps its own 5.
    EXPECT_EQ(restarted.GetResource(0), 100);
    EXPECT_EQ(restarted.GetResource(1), 5);
}

// The first level end would write over a damaged file: it is set aside first, as the settings store does.
TEST_F(GameState, DamagedFilesStartANewGameAndAreKeptAside) {
    GameManager& manager = placedManager();
    manager.playCounter = 9;
    manager.SaveGame();
    const std::string good = *engine::FileSystem::readAll(SaveLoadSystem::PlayerPath());
    // Half of a valid file starts correctly and then breaks off, so the damage shows only while
    // the records are being read.
    const std::string truncated = good.substr(0, good.size() / 2);
    engine::FileSystem::replaceAtomically(SaveLoadSystem::PlayerPath(), truncated);

    engine::LogCapture capture;
    // Puts the live counter back to 1, so the check after the load fails if the 9 from the damaged
    // file gets through.
    manager.playCounter = 1;
    manager.LoadGame();
    EXPECT_EQ(manager.currentLevel, "VoxelLoaderNewRunnerTutorial");
    EXPECT_EQ(manager.playCounter, 1);
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "kept it as " + SaveLoadSystem::PlayerPath() + ".corrupt"));
    // This save writes a new player file. The set-aside copy must still hold the truncated bytes
    // exactly, while the player file reads back normally with counter 1.
    manager.SaveGame();
    EXPECT_EQ(*engine::FileSystem::readAll(SaveLoadSystem::PlayerPath() + ".corrupt"), truncated);
    EXPECT_EQ(SaveLoadSystem::LoadPlayer()->playCounter, 1);
}

TEST_F(GameState, AFileOfAnotherClassYieldsNothingSilently) {
    Quirn::Common::SaveLoadSystem::SaveGrid({{1, 2}});
    // The grid file is well formed but holds another class. copy_file throws if its target exists,
    // so no player file may have been saved before this point.
    std::filesystem::copy_file(SaveLoadSystem::GridPath(), SaveLoadSystem::PlayerPath());
    engine::LogCapture capture;
    EXPECT_FALSE(SaveLoadSystem::LoadPlayer());
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
    EXPECT_EQ(capture.count(engine::LogLevel::Warning), 0);
}

TEST_F(GameState, GridFileRoundTrips) {
    SaveLoadSystem::SaveGrid({{3, 4}, {1, 2}});
    const auto grid = SaveLoadSystem::LoadGrid();
    ASSERT_TRUE(grid);
    // Vectors compare element by element, so this also checks that the pairs keep the order they
    // were saved in: {3, 4} stays before {1, 2}.
    EXPECT_EQ(grid->currentGrid, (std::vector<std::pair<int32_t, int32_t>>{{3, 4}, {1, 2}}));
}

// Writes the player file straight from the given data without a manager, so a test can plant
// values that a running game would not hold, such as NaN money.
void writePlayerFile(const Quirn::Common::PlayerData& saved) {
    engine::FileSystem::replaceAtomically(SaveLoadSystem::PlayerPath(), Quirn::Common::SaveFileWriter::writePlayer(saved));
}

// 1 TiB, sparse: nothing could hold it in memory, so a read of the whole file would fail.
constexpr std::uintmax_t hugeFileBytes = std::uintmax_t{1} << 40;

TEST_F(GameState, AHugeSaveFileIsDamagedAndNeverRead) {
    for (const std::string& path : {SaveLoadSystem::PlayerPath(), SaveLoadSystem::GridPath()}) {
        // The temporary stream closes at the end of this statement, so the byte is on file before
        // resize_file extends it to the full length.
        std::ofstream(path).put('x');
        std::filesystem::resize_file(path, hugeFileBytes);
    }
    engine::LogCapture capture;
    GameManager& manager = placedManager();
    manager.LoadGame();
    EXPECT_EQ(manager.currentLevel, "VoxelLoaderNewRunnerTutorial");
    EXPECT_FALSE(SaveLoadSystem::LoadGrid());
    // One error comes from the player file read by LoadGame and one from the grid file read by
    // LoadGrid. The limit of 4194304 bytes is 2^22, far below the 2^40 bytes of each file.
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "is larger than 4194304 bytes"));
}

TEST_F(GameState, AFileThatCannotBeAppliedStartsANewGame) {
    writePlayerFile(Quirn::Common::PlayerData("VoxelLoader", 50.0f, 8, 2, 2, 1));
    GameManager& manager = placedManager();
    manager.resources->clear(); // a boot scene whose money resource was removed
    engine::LogCapture capture;
    // The file itself reads well, but there is no resource to receive its 50. Nothing of it may
    // stick: counter 8 and monster 1 must not appear beside the new-game level.
    manager.LoadGame();
    EXPECT_EQ(manager.currentLevel, "VoxelLoaderNewRunnerTutorial");
    EXPECT_EQ(manager.playCounter, 1);
    EXPECT_EQ(manager.monsterIndex, 0);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "starting a new game"));
}

// Money no game could have saved (infinity swallows every coin added to it, a huge debt or fortune is
// damage) starts at 0 with a warning; the rest of the file loads, and plausible amounts are kept.
TEST_F(GameState, SavedMoneyNoGameCouldHoldStartsAtZeroAndTheRestLoads) {
    // The three bit patterns are NaNs: positive, negative and signalling. kMostMoney is expected
    // back unchanged, so the upper limit is itself an allowed amount.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float saved, loaded;
    } cases[] = {{std::bit_cast<float>(0x7FC00000u), 0.0f},
                 {std::bit_cast<float>(0xFFC00000u), 0.0f},
                 {std::bit_cast<float>(0x7F800001u), 0.0f},
                 {infinity, 0.0f},
                 {-infinity, 0.0f},
                 {-1e30f, 0.0f},
                 {-1.0f, 0.0f},
                 {1e30f, 0.0f},
                 {std::numeric_limits<float>::max(), 0.0f},
                 {0.0f, 0.0f},
                 {16100.5f, 16100.5f},
                 {Quirn::Common::MoneyCheck::kMostMoney, Quirn::Common::MoneyCheck::kMostMoney}};
    for (const auto& c : cases) {
        writePlayerFile(Quirn::Common::PlayerData("VoxelLoader", c.saved, 8, 2, 3, 1));
        // From the second case on, the manager still holds the last case's money plus 250, so an
        // expected 0 has to be set by the load and cannot be left over.
        GameManager& manager = GameManager::instance ? *GameManager::instance : placedManager();
        engine::LogCapture capture;
        manager.LoadGame();
        EXPECT_EQ(manager.GetResource(0), c.loaded) << c.saved;
        EXPECT_EQ(manager.playCounter, 8);
        EXPECT_EQ(manager.currentLevel, "VoxelLoader");
        // NaN is unequal to everything, so NaN cases count as replaced and must warn. An amount
        // that comes back unchanged, such as 16100.5, must load without the warning.
        const bool replaced = c.loaded != c.saved && !(c.saved == 0.0f);
        EXPECT_EQ(capture.contains(engine::LogLevel::Warning, "is not an amount the game can hold"), replaced)
            << c.saved;
        manager.IncreaseResource(0, 250.0f); // a level's coins count again
        manager.SaveGame();
        // A replaced amount ends at 0 + 250 = 250. Had infinity been kept, adding coins would have
        // left it infinite.
        EXPECT_EQ(SaveLoadSystem::LoadPlayer()->resource, c.loaded + 250.0f) << c.saved;
    }
}

// A loaded file may keep list room up to the size limit; a longer level name saved later must still fit.
TEST_F(GameState, RoomKeptFromALoadedFileNeverStopsTheNextSave) {
    Quirn::Common::PlayerData roomiest(std::nullopt, 5.0f, 2, 1, 1, 0);
    // At four bytes a slot this takes 4193744 of the 4194304 bytes allowed, leaving 560 for
    // everything else in the file.
    roomiest.pricesCapacity = 1048436; // the most a file with a null level holds
    writePlayerFile(roomiest);
    GameManager& manager = placedManager();
    manager.LoadGame();
    manager.currentLevel = "TransitionSceneCube";
    manager.SaveGame();
    const auto saved = SaveLoadSystem::LoadPlayer();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->level, "TransitionSceneCube");
    // The list room is dropped when the manager saves again, so the level name, null before and 19
    // characters now, cannot push the file over the limit.
    EXPECT_EQ(saved->pricesCapacity, 0);
}

// The first call goes from INT_MAX - 1 to INT_MAX and the second must leave it there, as adding
// one more would overflow a signed int, which is undefined.
TEST_F(GameState, ThePlayCounterStopsAtTheLargestLevel) {
    GameManager& manager = placedManager();
    manager.playCounter = INT_MAX - 1;
    manager.IncreasePlayCount();
    EXPECT_EQ(manager.playCounter, INT_MAX);
    manager.IncreasePlayCount();
    EXPECT_EQ(manager.playCounter, INT_MAX);
}

// Temporaries of interrupted saves ("." + file name + ".tmp-" + pid + "-" + counter) go with the next save
// of that file; those of a process still running, and of other files, stay.
TEST_F(GameState, ASaveRemovesTemporariesThatInterruptedSavesLeft) {
    const std::string ownPid = std::to_string(::getpid());
    const std::string gonePid = std::to_string(INT_MAX); // past any pid the system gives out
    const std::string stale[] = {".manager.quirn.tmp-" + gonePid + "-0", ".manager.quirn.tmp-" + ownPid + "-999999"};
    // Each name breaks one condition for removal: pid 1 is running, the next belongs to the grid
    // file, the third has no number as its pid, and the last lacks the leading dot.
    const std::string kept[] = {".manager.quirn.tmp-1-0", ".grid.quirn.tmp-" + gonePid + "-0",
                                ".manager.quirn.tmp-notapid", "manager.quirn.tmp-" + gonePid + "-0"};
    // The arrays differ in length and so in type; as spans, both fit in one loop.
    for (const auto& names : {std::span<const std::string>(stale), std::span<const std::string>(kept)})
        for (const std::string& name : names) std::ofstream(gameState.folder() / name) << "partial";

    placedManager().SaveGame();
    for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(gameState.folder() / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(gameState.folder() / name)) << name;
    EXPECT_TRUE(SaveLoadSystem::LoadPlayer());
}

} // namespace
