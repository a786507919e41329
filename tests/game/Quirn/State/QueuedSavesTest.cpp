// Saves queued on the background writer (as the app runs them): what is read, removed or saved next
// follows every save asked for before it, written or not yet.
#include "Quirn/State/GameManager.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "engine/core/World.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/FileSystem.h"
#include "support/FreshGameState.h"
#include "support/GameHolder.h"

#include <gtest/gtest.h>

namespace {

using Quirn::Common::GameManager;
using Quirn::Common::SaveLoadSystem;
using Quirn::Common::VoxelData;

class QueuedSaves : public ::testing::Test {
protected:
    void SetUp() override { gameState.begin("queued-saves"); }
    void TearDown() override { gameState.end(); }

    engine::World world;
    test_support::FreshGameState gameState;
};

TEST_F(QueuedSaves, AreReadBackRemovedAndReplacedInTheOrderTheyWereAskedFor) {
    GameManager& game = test_support::createGameManager(world, 500.0f);
    const std::vector<std::vector<VoxelData>> oneVoxel{{VoxelData({0, 0, 0}, {1, 2, 3}, {{0.1f, 0.2f}}, true)}};
    {
        const engine::BackgroundWriter::Running running;
        game.currentLevel = "Level 7";
        EXPECT_TRUE(SaveLoadSystem::SavePlayer(game));
        game.currentLevel = "Level 8"; // after the save was asked for: not in it
        ASSERT_TRUE(SaveLoadSystem::LoadPlayer());
        EXPECT_EQ(SaveLoadSystem::LoadPlayer()->level, "Level 7");

        SaveLoadSystem::SaveMonster("Monster_Kraken", oneVoxel);
        SaveLoadSystem::DeleteMonster("Monster_Kraken");
        EXPECT_FALSE(engine::FileSystem::exists(SaveLoadSystem::MonsterPath("Monster_Kraken")));
        SaveLoadSystem::SaveMonster("Monster_Kraken", oneVoxel);
        ASSERT_TRUE(SaveLoadSystem::LoadMonster("Monster_Kraken"));
        EXPECT_EQ(SaveLoadSystem::LoadMonster("Monster_Kraken")->voxelData[0].voxelData, oneVoxel[0]);
        SaveLoadSystem::SaveGrid({{1, 2}});
    }
    // Stopping the writer wrote the last one.
    ASSERT_TRUE(SaveLoadSystem::LoadGrid());
}

} // namespace
