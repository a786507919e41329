// Saves that cannot be written: every save function reports it instead of throwing out of the save
// point that called it, logs it once while it lasts, and writes again once it can.
#include "Quirn/State/GameManager.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/FreshGameState.h"
#include "support/GameHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>

namespace {

using Quirn::Common::GameManager;
using Quirn::Common::SaveLoadSystem;
using Quirn::Common::VoxelData;
using Quirn::Common::VoxelFileKind;

class UnwritableSaves : public ::testing::Test {
protected:
    void SetUp() override { gameState.begin("unwritable"); }
    void TearDown() override { gameState.end(); }

    static int failuresLogged(const engine::LogCapture& capture) {
        return static_cast<int>(std::count_if(capture.lines().begin(), capture.lines().end(), [](const auto& line) {
            return line.level == engine::LogLevel::Error && line.text.starts_with("Failed saving");
        }));
    }

    engine::World world;
    test_support::FreshGameState gameState;
};

struct SaveCase {
    const char* name;
    std::function<std::string()> path;
    std::function<bool()> save;
    std::function<bool()> readsBack;
};

const std::vector<std::vector<VoxelData>> oneVoxel{{VoxelData({0, 0, 0}, {1, 2, 3}, {{0.1f, 0.2f}}, true)}};

std::vector<SaveCase> everySave() {
    return {
        {"player", [] { return SaveLoadSystem::PlayerPath(); },
         [] { return SaveLoadSystem::SavePlayer(*GameManager::Instance()); },
         [] { return SaveLoadSystem::LoadPlayer().has_value(); }},
        {"grid", [] { return SaveLoadSystem::GridPath(); }, [] { return SaveLoadSystem::SaveGrid({{1, 2}}); },
         [] { return SaveLoadSystem::LoadGrid().has_value(); }},
        {"monster", [] { return SaveLoadSystem::MonsterPath("Monster_Kraken"); },
         [] { return SaveLoadSystem::SaveMonster("Monster_Kraken", oneVoxel); },
         [] { return SaveLoadSystem::LoadMonster("Monster_Kraken").has_value(); }},
        {"shield", [] { return SaveLoadSystem::MonsterPath("Shield", VoxelFileKind::Shield); },
         [] { return SaveLoadSystem::SaveMonster("Shield", oneVoxel, VoxelFileKind::Shield); },
         [] { return SaveLoadSystem::LoadMonster("Shield", VoxelFileKind::Shield).has_value(); }},
    };
}

} // namespace

// A folder in the file's place fails as a full disk does, from inside the atomic replace.
TEST_F(UnwritableSaves, AreReportedNotThrownLoggedOnceAndWrittenAtTheNextSaveThatCan) {
    test_support::createGameManager(world, 500.0f);
    for (const SaveCase& c : everySave()) {
        std::filesystem::create_directories(c.path());
        engine::LogCapture capture;
        bool saved = true;
        EXPECT_NO_THROW(saved = c.save()) << c.name;
        EXPECT_FALSE(saved) << c.name;
        EXPECT_NO_THROW(saved = c.save()) << c.name;
        EXPECT_FALSE(saved) << c.name;
        EXPECT_EQ(failuresLogged(capture), 1) << c.name << ": logged when it starts, not at every save point";
        EXPECT_TRUE(capture.contains(engine::LogLevel::Error, c.path())) << c.name;

        std::filesystem::remove(c.path());
        EXPECT_TRUE(c.save()) << c.name;
        EXPECT_TRUE(c.readsBack()) << c.name;
        EXPECT_TRUE(capture.contains(engine::LogLevel::Info, "again")) << c.name;
    }
}

// A voxel at a non-finite place cannot be written as JSON: that is a failed save too, not an exception.
TEST_F(UnwritableSaves, AMonsterThatCannotBeWrittenLeavesItsLastFile) {
    ASSERT_TRUE(SaveLoadSystem::SaveMonster("Monster_Kraken", oneVoxel));
    const float nowhere = std::numeric_limits<float>::infinity();
    bool saved = true;
    EXPECT_NO_THROW(saved = SaveLoadSystem::SaveMonster(
                        "Monster_Kraken", {{VoxelData({0, 0, 0}, {nowhere, 0, 0}, {{0.1f, 0.2f}}, true)}}));
    EXPECT_FALSE(saved);
    ASSERT_TRUE(SaveLoadSystem::LoadMonster("Monster_Kraken"));
    EXPECT_EQ(SaveLoadSystem::LoadMonster("Monster_Kraken")->voxelData[0].voxelData, oneVoxel[0]);
}

// The monster's collapse saves through NextMonster: the next monster is still chosen and reported.
TEST_F(UnwritableSaves, TheNextMonsterIsChosenWhenThePlayerFileCannotBeWritten) {
    GameManager& game = test_support::createGameManager(world, 500.0f);
    game.monsterCount = 3;
    std::filesystem::create_directories(SaveLoadSystem::PlayerPath());
    EXPECT_NO_THROW(game.NextMonster());
    EXPECT_EQ(game.monsterIndex, 1);
    EXPECT_TRUE(game.NextMonsterLoaded());
}
