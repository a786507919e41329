// The level mapper between two levels, when its content is incomplete: it still sets the game up and
// goes on, saying what is missing.
#include "LevelEnd/Setup/LevelMapper.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using Quirn::Common::GameManager;

class LevelMapperSetup : public ::testing::Test {
protected:
    void SetUp() override { GameManager::instance.reset(); }
    void TearDown() override { GameManager::instance.reset(); }

    // Runs a mapper (without its scene switch) over `names`, one monster entry per voxel text name; no
    // names, no monster list.
    std::shared_ptr<MonsterScriptableObject> map(const std::vector<std::string>& names, std::vector<LevelMap> levels = {}) {
        std::shared_ptr<MonsterScriptableObject> monsters;
        if (!names.empty()) monsters = std::make_shared<MonsterScriptableObject>();
        for (const std::string& name : names) monsters->monsters.push_back({.fileName = name});
        {
            engine::World::ActivationBatch batch(world);
            auto& mapper = engine::GameObject::create("LevelMapper").addComponent<LevelMapper>();
            // The mapper shares this list with the caller instead of getting its own, so a test
            // can compare the chosen monster with the address of an entry.
            mapper.monsters = monsters;
            mapper.levels = std::move(levels);
            mapper.transition = false;
        }
        world.frame(1.0 / 60);
        // Returning the list also keeps its entries alive while the caller looks at the pointer
        // stored in the game.
        return monsters;
    }

    engine::World world;
};

TEST_F(LevelMapperSetup, WithoutCoursesTheMonsterIsStillSetUp) {
    // SetUp has just cleared the instance, so this call makes a new manager. The mapper fills that
    // same one, and the reference shows the result after map returns.
    GameManager& game = *GameManager::Instance();
    // The capture has to exist before map runs, since the messages are logged during the frame
    // inside it.
    engine::LogCapture capture;
    const auto monsters = map({"Kraken"});
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "no courses"));
    EXPECT_EQ(game.levelPrefab, nullptr);
    EXPECT_EQ(game.monsterCount, 1);
    // Comparing addresses shows that the game points into the monster list itself and does not
    // hold a copy.
    ASSERT_EQ(game._monster, &monsters->monsters[0]);
    ASSERT_NE(game._monster->jsonFile, nullptr);
    EXPECT_EQ(game._monster->jsonFile->name(), "Kraken");
}

TEST_F(LevelMapperSetup, AMissingMonsterTextIsReportedAndTheMonsterKept) {
    GameManager& game = *GameManager::Instance();
    engine::LogCapture capture;
    // One default course makes the course list non-empty, so the monster's text is the only thing
    // missing here.
    const auto monsters = map({"NoSuchMonster"}, {LevelMap{}});
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Monster text 'Monsters/NoSuchMonster' is missing"));
    EXPECT_EQ(game._monster, &monsters->monsters[0]);
    EXPECT_EQ(game._monster->jsonFile, nullptr);
}

TEST_F(LevelMapperSetup, AMonsterIndexOutsideTheListStartsAtTheFirstMonster) {
    // With two monsters the valid indexes are 0 and 1: 2 is the first past the end, 7 lies well
    // beyond it and -1 is below the start.
    for (const int stored : {2, 7, -1}) {
        GameManager& game = *GameManager::Instance();
        game.monsterIndex = stored;
        // Each round runs a new mapper over its own list, so the expected address is taken afresh,
        // while the game manager stays the same and gets its index overwritten.
        const auto monsters = map({"Kraken", "Kraken"}, {LevelMap{}});
        EXPECT_EQ(game.monsterIndex, 0) << stored;
        EXPECT_EQ(game._monster, &monsters->monsters[0]) << stored;
        EXPECT_EQ(game.monsterCount, 2) << stored;
    }
}

TEST_F(LevelMapperSetup, WithoutAMonsterListNothingIsChosen) {
    GameManager& game = *GameManager::Instance();
    engine::LogCapture capture;
    // Nothing is kept from this call, because without names map returns a null list.
    map({}, {LevelMap{}});
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "no monster list"));
    EXPECT_EQ(game.monsterCount, 0);
    EXPECT_EQ(game._monster, nullptr);
}

} // namespace
