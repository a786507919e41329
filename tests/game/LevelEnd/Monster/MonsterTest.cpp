// The monster's health, its volley reports, its collapse and the damage it carries across scenes.
#include "MonsterFixture.h"

#include "LevelEnd/Attacks/MonsterProjectile.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

using namespace monster_test;

// 40 chunks (S = 40): a wall 8 wide and 5 high.
class MonsterState : public MonsterLevel {
protected:
    // The document has to be set before the build that reads it. The listeners come after the
    // build, so reports and collapses hold only what the test itself causes.
    void SetUp() override {
        MonsterLevel::SetUp();
        setStockDocument(wall(8, 5));
        buildMonster();
        auto& listener = engine::GameObject::create("MonsterListener");
        Monster::monsterHitEvent.add(listener, [this](int lost) { reports.push_back(lost); });
        Monster::monsterDestroyedEvent.add(listener, [this] { ++collapses; });
    }
    // Frees chunks from the top row down, one by one, straight from their fragments.
    void breakChunks(int count) {
        // Working downwards leaves no chunk hanging above a gap and keeps clear of the anchored
        // bottom row for up to 32 chunks. Those already freed are skipped without being counted,
        // so calls add up: 14 and then 2 clear exactly the two top rows of 8. Which chunks go
        // first within a row is not fixed.
        std::vector<Chunk*> all = chunks();
        std::sort(all.begin(), all.end(), [](Chunk* a, Chunk* b) { return a->transform().position().y > b->transform().position().y; });
        for (Chunk* chunk : all) {
            if (count == 0) break;
            if (chunk->activated) continue;
            chunk->gameObject().getComponent<engine::Fragment>()->activate();
            --count;
        }
    }
    float bar() const { return monster()->healthBar->getComponent<QuantityBar>()->Quantity(); }

    std::vector<int> reports;
    int collapses = 0;
};

TEST_F(MonsterState, HealthFollowsTheChunksLostTwoUnitsEach) {
    Monster& m = *monster();
    EXPECT_EQ(m.StartingChunkCount(), 40);
    EXPECT_EQ(m.RemainingRigids(), 41) << "the chunks and the root's own rigid";
    EXPECT_EQ(bar(), 100.0f);
    // R counts the root's rigid too: 41 - 6 = 35. The loss is D = 2 × (40 - 35) = 10 units,
    // leaving 30 of 40, or 75%. By this reckoning the first chunk lost costs nothing.
    breakChunks(6); // R = 35: D = 10
    // All six break in the same frame, and the wait lets the volley close, so a single report of 6
    // arrives instead of six reports of 1.
    seconds(1.1);
    EXPECT_FLOAT_EQ(bar(), 75.0f);
    EXPECT_EQ(reports, (std::vector<int>{6})) << "one report for the volley, with its total";
    EXPECT_EQ(collapses, 0);
}

TEST_F(MonsterState, TheMonsterCollapsesAtTenUnitsPaysAndMakesWayForTheNext) {
    // Puts a file on disk, so that its absence after the fall shows a deletion.
    SaveLoadSystem::SaveMonster(kName, {}); // an earlier level's damage
    const float before = money();
    engine::Tween coinFlight;
    float flown = 0;
    auto& coin = engine::GameObject::create("FlyingCoin");
    // Runs for 8 seconds on an object unrelated to the monster. The waits up to the check for less
    // than 1 add up to about 4.9 seconds, and the last 4 carry it past its end.
    coinFlight = engine::tween::to([&] { return flown; }, [&](float v) { flown = v; }, 1.0f, 8.0f).target(coin);
    breakChunks(14); // R = 27: 14 units left, still standing
    seconds(1.1);
    EXPECT_EQ(collapses, 0);
    breakChunks(2); // R = 25: D = 30, 10 units
    seconds(1.1);
    EXPECT_EQ(collapses, 1);
    // The index is still 0, so the reward is 1000 × 0 + 2000, plus 5 for each of the 16 chunks
    // broken by the test: 2080.
    EXPECT_EQ(money(), before + 2000 + 16 * 5) << "1000 × monster index + 2000, and each chunk's coins";
    // Ten units of 40 would show as 25; the collapse itself empties the bar.
    EXPECT_EQ(bar(), 0.0f);
    EXPECT_TRUE(monster()->MonsterCollapsed());
    seconds(2.0);
    EXPECT_TRUE(coinFlight.isActive()) << "the monster stops only its own tweens";
    // Two seconds are about 120 frames, ample for the 24 remaining chunks at one a frame. The
    // total of 40 includes the anchored bottom row.
    EXPECT_EQ(rigid()->activatedCount(), 40) << "one chunk a frame until all have fallen";
    seconds(0.6);
    // By now the fall is over, and only then does the index move on and the save go.
    EXPECT_EQ(GameManager::instance->monsterIndex, 1);
    EXPECT_FALSE(std::filesystem::exists(SaveLoadSystem::MonsterPath(kName)));
    EXPECT_LT(flown, 1.0f);
    seconds(4.0);
    EXPECT_FLOAT_EQ(flown, 1.0f) << "and it ends where it was going";

    leaveLevel();
    EXPECT_EQ(monster(), nullptr) << "the collapsed monster is removed at the scene change";
    EXPECT_FALSE(std::filesystem::exists(SaveLoadSystem::MonsterPath(kName))) << "and not saved";
    EXPECT_EQ(scenes->loaded, (std::vector<std::string>{"TransitionSceneCube"}));
}

TEST_F(MonsterState, AFireballStillInTheAirIsGoneWhenTheMonsterCollapses) {
    engine::GameObject& ball = engine::GameObject::create("Fireball");
    ball.addComponent<engine::Rigidbody>().setUseGravity(false);
    // With no speed and no gravity the ball stays where it was made, so flight or a landing cannot
    // be what removes it.
    ball.addComponent<MonsterProjectile>()._speed = 0.0f;
    const engine::Ref<engine::GameObject> held(ball);
    seconds(0.5);
    // Half a second without a collapse shows that the ball does not vanish by itself; the
    // reference turns false once its object is destroyed.
    ASSERT_TRUE(held);
    breakChunks(16); // down to the ten units at which it collapses
    seconds(1.1);
    ASSERT_EQ(collapses, 1);
    EXPECT_FALSE(held);
}

TEST_F(MonsterState, TheChunksStillAttachedAreSavedAtTheSceneChange) {
    breakChunks(3);
    seconds(1.1);
    // Hit in the very frame the level is left: still attached, one voxel short.
    Chunk& hit = *chunkAt({0, 0, 40});
    // The point is the centre of the chunk's corner voxel. A radius of 0.5 is less than the 0.88
    // pitch, so no neighbour is counted. The chunk is in the bottom row, out of reach of the three
    // broken from the top.
    hit.CountDestroyedVoxels(hit.transform().position() + glm::vec3(kPitch), 0.5f);
    monster()->SaveMonster(); // what the level's way out calls
    frames(3);
    const auto saved = SaveLoadSystem::LoadMonster(kName);
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->voxelData.size(), 37u);
    // voxelCount includes inactive voxels, so the damaged chunk still contributes 27; the loop
    // below finds the one that was hit.
    EXPECT_EQ(saved->voxelCount(), 37u * 27);
    int inactive = 0;
    for (const auto& chunk : saved->voxelData)
        for (const VoxelData& voxel : chunk.voxelData) inactive += voxel.active ? 0 : 1;
    EXPECT_EQ(inactive, 1);
    EXPECT_EQ(scenes->loaded, (std::vector<std::string>{"TransitionSceneCube"}));
    ASSERT_NE(monster(), nullptr) << "the monster survives the scene change";
}

TEST_F(MonsterState, AMonsterNeverHitIsNotSaved) {
    leaveLevel();
    EXPECT_FALSE(std::filesystem::exists(SaveLoadSystem::MonsterPath(kName)));
    EXPECT_EQ(scenes->loaded, (std::vector<std::string>{"TransitionSceneCube"}));
}

TEST_F(MonsterState, AFailedSaveStillLeavesTheLevel) {
    // Without damage no save would be attempted, and there would be nothing to fail.
    breakChunks(1);
    seconds(1.1);
    std::filesystem::create_directories(SaveLoadSystem::MonsterPath(kName)); // a folder where the file goes
    engine::LogCapture capture;
    leaveLevel();
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "saving the monster"));
    EXPECT_EQ(scenes->loaded, (std::vector<std::string>{"TransitionSceneCube"}));
}

TEST_F(MonsterState, AMissingOrStaleStartingCountNeverShowsNaNOrMoreThanFull) {
    // Zero would mean dividing by nothing, and 5 is far fewer than the 40 chunks standing, which
    // would put health above full.
    for (int stored : {0, 5}) {
        SaveLoadSystem::StoreChunkCount(kName, stored);
        // Reading the health is what repairs the stored count, so this comes before the check of
        // the store.
        const float health = monster()->HealthAmount();
        EXPECT_FALSE(std::isnan(health)) << stored;
        EXPECT_EQ(health, 100.0f) << stored;
        EXPECT_EQ(SaveLoadSystem::StoredChunkCount(kName), 40) << "replaced by the chunks it was built with";
    }
}

// A store that cannot be opened (a full disk): the count the monster writes lives only in the store's
// kept changes, and may read back missing.
class MonsterOnAFullDisk : public MonsterLevel {
protected:
    void SetUp() override {
        MonsterLevel::SetUp();
        // Drops the store already in use, so the next access opens it afresh and meets the folder
        // made below. The base SetUp must come first, as it begins the game state whose folder is
        // used.
        engine::SettingsStore::resetInstance();
        std::filesystem::create_directories(gameState.folder() / "settings.db"); // where the file goes: it cannot open
        setStockDocument(wall(8, 5));
        buildMonster();
    }
    // As a member it exists before SetUp runs, so messages logged during the build are captured as
    // well.
    engine::LogCapture capture; // from the build on
};

TEST_F(MonsterOnAFullDisk, TheLostStartingCountIsReportedOnceNotOnEveryHit) {
    for (int hit = 0; hit < 5; ++hit) EXPECT_EQ(monster()->HealthAmount(), 100.0f);
    const auto repairs = std::ranges::count_if(capture.lines(), [](const engine::LogLine& line) {
        return line.text.find("had a starting chunk count of 0") != std::string::npos;
    });
    // Zero is accepted too: the kept changes may still return the count, and then there is nothing
    // to repair.
    EXPECT_LE(repairs, 1) << "reported once at most, not on every hit";
}

} // namespace
