// A collapse ends its monster for good however soon, and by whatever way, the level is left: the next
// monster is chosen, the fallen one's save is gone (never rewritten empty) and the next level builds
// a monster that can be fought.
#include "MonsterFixture.h"

#include <filesystem>

namespace {

using namespace monster_test;

enum class Way { LevelsWayOut, Restart };

struct EarlyLeave {
    const char* name;
    double afterCollapse; // seconds from the collapse to the leaving
    Way way;
};

void PrintTo(const EarlyLeave& c, std::ostream* out) { *out << c.name; }

class LeftDuringTheFall : public MonsterLevel, public ::testing::WithParamInterface<EarlyLeave> {
protected:
    void SetUp() override {
        MonsterLevel::SetUp();
        monsters.monsters[1].jsonFile = std::make_shared<engine::TextAsset>("Next", Quirn::Common::MonsterDocumentWriter::write(wall(4, 3)));
        setStockDocument(wall(8, 5)); // S = 40
        buildMonster();
        SaveLoadSystem::SaveMonster(kName, {}); // an earlier level's damage, still on disk
    }
    // Frees chunks straight from their fragments until the monster is down to its last units.
    void collapse() {
        Monster& m = *monster();
        for (engine::Fragment* fragment : engine::findObjectsOfType<engine::Fragment>()) {
            if (m.RemainingHealthUnits() <= Monster::kCollapseUnits) break;
            if (!fragment->activated() && !fragment->anchored()) fragment->activate();
        }
        seconds(Monster::kCooldown + 0.05);
        ASSERT_TRUE(m.MonsterCollapsed());
    }
    void leave(Way way) {
        if (way == Way::LevelsWayOut) {
            leaveLevel();
        } else {
            levelManager->currentLevel = "VoxelLoader";
            levelManager->RestartScene();
        }
        frames(3);
    }
    // What the next level scene holds: its level pieces, the monster the mapper chose, its builder.
    void nextLevel() {
        placeLevel();
        GameManager& game = *GameManager::instance;
        game._monster = &monsters.monsters[static_cast<std::size_t>(game.monsterIndex)];
        SaveLoadSystem::StoreChunkCount(kName, 0); // the fixture's builders share one name: the next starts afresh
        buildMonster();
    }
};

TEST_P(LeftDuringTheFall, TheNextLevelHasAMonsterAndNoEmptySaveIsWritten) {
    ASSERT_NO_FATAL_FAILURE(collapse());
    seconds(GetParam().afterCollapse);
    ASSERT_LT(GetParam().afterCollapse, Monster::kFallSeconds);
    ASSERT_EQ(GameManager::instance->monsterIndex, 0) << "the fall is not over yet";
    leave(GetParam().way);

    EXPECT_EQ(GameManager::instance->monsterIndex, 1) << "the next monster is chosen";
    EXPECT_FALSE(std::filesystem::exists(SaveLoadSystem::MonsterPath(kName))) << "the fallen monster's save is gone";
    EXPECT_EQ(monster(), nullptr) << "and so is its root";
    seconds(Monster::kFallSeconds);
    EXPECT_EQ(GameManager::instance->monsterIndex, 1) << "chosen once";

    nextLevel();
    ASSERT_NE(monster(), nullptr);
    EXPECT_FALSE(monster()->MonsterCollapsed());
    EXPECT_EQ(chunks().size(), 12u) << "the next monster is built, not the fallen one reused";
    EXPECT_EQ(monster()->HealthAmount(), 100.0f);
    EXPECT_TRUE(monster()->Fightable({0, 0, 0}));
    EXPECT_FALSE(std::filesystem::exists(SaveLoadSystem::MonsterPath(kName)));
}

INSTANTIATE_TEST_SUITE_P(MonsterCollapse, LeftDuringTheFall,
                         ::testing::Values(EarlyLeave{"PiecesStillAttached", 0.1, Way::LevelsWayOut},
                                           EarlyLeave{"EveryPieceFallen", 1.9, Way::LevelsWayOut},
                                           EarlyLeave{"Restarted", 1.0, Way::Restart}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeftDuringTheFall, TheNextMonsterIsChosenOnceTheFallIsOver) {
    ASSERT_NO_FATAL_FAILURE(collapse());
    seconds(Monster::kFallSeconds - 0.2);
    EXPECT_EQ(GameManager::instance->monsterIndex, 0);
    EXPECT_TRUE(std::filesystem::exists(SaveLoadSystem::MonsterPath(kName)));
    seconds(0.3);
    EXPECT_EQ(GameManager::instance->monsterIndex, 1);
    EXPECT_FALSE(std::filesystem::exists(SaveLoadSystem::MonsterPath(kName)));
    leave(Way::LevelsWayOut);
    EXPECT_EQ(GameManager::instance->monsterIndex, 1) << "leaving afterwards chooses nothing more";
    EXPECT_FALSE(std::filesystem::exists(SaveLoadSystem::MonsterPath(kName)));
}

} // namespace
