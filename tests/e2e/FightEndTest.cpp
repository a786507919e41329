// How a fight ends on the real level scene: the player sees the monster fall before the reward
// screen, a level left during the fall still brings the next monster, and a level whose monster
// cannot be fought skips the fight and goes on.
#include "RunnerLevelFixture.h"
#include "support/GameHolder.h"

#include "BoatScriptable/MonsterScriptableObject.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Monster/VoxelizedMesh.h"
#include "LevelEnd/Reward/FinishUI.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "app/autoplay/FightBot.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/fracture/Fragment.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/FileSystem.h"

#include <filesystem>
#include <vector>

namespace {

using Quirn::Common::GameManager;
using Quirn::Common::SaveLoadSystem;

constexpr const char* kFirstMonster = "Monster_Crabzilla";

class FightEnd : public RunnerLevel {
protected:
    // The shipped list is shared through the asset cache, and the transition scene's mapper changes
    // which documents it holds: the next test gets the list as it was.
    void TearDown() override {
        RunnerLevel::TearDown();
        if (!monsters) return;
        for (std::size_t i = 0; i < documents.size(); ++i) monsters->monsters[i].jsonFile = documents[i];
    }

    // The level scene on level 2 with the first monster of the shipped list (none when `noMonsters`),
    // the boat run to just before the shooting position.
    void loadAndRun(bool noMonsters = false) {
        monsters = engine::AssetRegistry::load<MonsterScriptableObject>("config/monsters.json");
        ASSERT_TRUE(monsters && monsters->monsters.size() > 1);
        for (const auto& monster : monsters->monsters) documents.push_back(monster.jsonFile);
        ASSERT_NO_FATAL_FAILURE(runToTheFight(noMonsters ? nullptr : &monsters->monsters[0],
                                              noMonsters ? 0 : static_cast<int>(monsters->monsters.size())));
    }
    void reachTheSniper() {
        ASSERT_NO_FATAL_FAILURE(loadAndRun());
        ASSERT_TRUE(runUntil([] { return sniper() && sniper()->State() == SniperStates::Ready; }, 12.0));
        ASSERT_TRUE(runUntil([] { return engine::findObjectOfType<Monster>() && engine::findObjectOfType<Chunk>(); }, 5.0));
    }
    // Frees chunks until the monster is down to its last units; its next report collapses it.
    static void breakDownToTheLastUnits() {
        Monster& monster = *engine::findObjectOfType<Monster>();
        for (engine::Fragment* fragment : engine::findObjectsOfType<engine::Fragment>()) {
            if (monster.RemainingHealthUnits() <= Monster::kCollapseUnits) break;
            if (!fragment->activated() && !fragment->anchored()) fragment->activate();
        }
    }
    static SniperController* sniper() { return engine::findObjectOfType<SniperController>(); }
    static FinishUI& screens() { return *FinishUI::Find(); }
    static bool rewardShown() { return screens().winningUI && screens().winningUI->activeSelf(); }
    bool inLevel() const { return world->activeSceneName() == "VoxelLoader"; }

    std::shared_ptr<MonsterScriptableObject> monsters;
    std::vector<std::shared_ptr<engine::TextAsset>> documents;
};

TEST_F(FightEnd, ThePlayerSeesTheMonsterFallThenTheFightEndsAndAMomentLaterTheRewardScreenOpens) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    int fightsOver = 0;
    const auto over = SniperController::fightOverEvent.add([&](bool) { ++fightsOver; });
    const auto collapsed = Monster::monsterDestroyedEvent.add([&] {
        EXPECT_FALSE(screens().Showing());
    });
    Monster& monster = *engine::findObjectOfType<Monster>();
    breakDownToTheLastUnits();
    ASSERT_TRUE(runUntil([&] { return monster.MonsterCollapsed(); }, 3.0));
    const double collapsedAt = time;
    EXPECT_EQ(sniper()->State(), SniperStates::OutOfAmmo) << "no more shots while it falls";

    runFor(Monster::kFallSeconds - 0.1);
    EXPECT_EQ(fightsOver, 0) << "the fight ends once the fall is over";
    EXPECT_FALSE(screens().Showing()) << "nothing hides the fall";
    ASSERT_TRUE(runUntil([&] { return fightsOver > 0; }, 0.3));
    runFor(screens().winDelay - 0.1);
    EXPECT_FALSE(rewardShown());
    ASSERT_TRUE(runUntil([] { return rewardShown(); }, 0.3));
    EXPECT_NEAR(time - collapsedAt, Monster::kFallSeconds + screens().winDelay, 0.1);
    SniperController::fightOverEvent.remove(over);
    Monster::monsterDestroyedEvent.remove(collapsed);
}

// Leaving in the middle of the fall (here by the level manager's way out, one second in) must not
// leave the next level without a monster.
TEST_F(FightEnd, ALevelLeftDuringTheFallOpensTheNextWithTheNextMonster) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    Monster& monster = *engine::findObjectOfType<Monster>();
    breakDownToTheLastUnits();
    ASSERT_TRUE(runUntil([&] { return monster.MonsterCollapsed(); }, 3.0));
    runFor(1.0);
    GameManager::Instance()->levelManager->GotoNextSceneFail();
    ASSERT_TRUE(runUntil([this] { return !inLevel(); }, 5.0));
    EXPECT_EQ(GameManager::Instance()->monsterIndex, 1);
    EXPECT_FALSE(std::filesystem::exists(SaveLoadSystem::MonsterPath(kFirstMonster))) << "no save of the fallen monster";

    ASSERT_TRUE(runUntil([this] { return inLevel(); }, 5.0)) << "the transition opens the next level";
    ASSERT_TRUE(runUntil([] { return engine::findObjectOfType<Monster>() && !engine::findObjectOfType<VoxelizedMesh>(); }, 10.0))
        << "the next monster is built";
    Monster& next = *engine::findObjectOfType<Monster>();
    EXPECT_EQ(next.gameObject().name(), "Monster_Kraken");
    EXPECT_FALSE(next.MonsterCollapsed());
    EXPECT_EQ(next.HealthAmount(), 100.0f);
    EXPECT_FALSE(engine::findObjectsOfType<Chunk>().empty());
}

// Monster documents that build nothing a shot can hit, and a game with no monster at all.
struct Unfightable {
    const char* name;
    const char* save; // the first monster's save file; none for the empty list
};

void PrintTo(const Unfightable& c, std::ostream* out) { *out << c.name; }

constexpr const char* kInactiveVoxels =
    R"({"voxelData":[{"voxelData":[)"
    R"({"ParentPosition":{"x":0,"y":5,"z":390},"Position":{"x":0,"y":0,"z":0},"UV":[{"x":0.1,"y":0.9}],"active":false},)"
    R"({"ParentPosition":{"x":0,"y":5,"z":390},"Position":{"x":0.88,"y":0,"z":0},"UV":[{"x":0.1,"y":0.9}],"active":false}]}]})";
constexpr const char* kFarVoxel =
    R"({"voxelData":[{"voxelData":[)"
    R"({"ParentPosition":{"x":1e30,"y":0,"z":0},"Position":{"x":0,"y":0,"z":0},"UV":[{"x":0.1,"y":0.9}],"active":true}]}]})";

class UnfightableLevel : public FightEnd, public ::testing::WithParamInterface<Unfightable> {};

TEST_P(UnfightableLevel, SkipsTheFightSaysSoAndGoesOn) {
    const Unfightable& c = GetParam();
    if (c.save) engine::FileSystem::replaceAtomically(SaveLoadSystem::MonsterPath(kFirstMonster), c.save);
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(loadAndRun(c.save == nullptr));
    int fightsOver = 0;
    const auto over = SniperController::fightOverEvent.add([&](bool won) { fightsOver += won ? 1 : 100; });
    ASSERT_TRUE(runUntil([&] { return fightsOver > 0; }, 15.0)) << "the fight ends by itself";
    SniperController::fightOverEvent.remove(over);
    EXPECT_EQ(fightsOver, 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "the fight is skipped"));
    EXPECT_EQ(sniper()->Ammo(), SniperController::kShots) << "nothing was fired at";

    FightBot bot(3);
    each = [&] { bot.drive(time, feed); };
    ASSERT_TRUE(runUntil([this] { return !inLevel(); }, 15.0)) << "the reward screen leaves the level";
    each = nullptr;
    EXPECT_EQ(GameManager::Instance()->playCounter, 3);
    if (c.save) {
        EXPECT_EQ(GameManager::Instance()->monsterIndex, 1) << "a monster with nothing left counts as fallen";
        EXPECT_FALSE(std::filesystem::exists(SaveLoadSystem::MonsterPath(kFirstMonster))) << "its save is gone";
    }
}

INSTANTIATE_TEST_SUITE_P(FightEnd, UnfightableLevel,
                         ::testing::Values(Unfightable{"NoChunks", R"({"voxelData":[]})"},
                                           Unfightable{"EveryVoxelInactive", kInactiveVoxels},
                                           Unfightable{"OneVoxelOutOfReach", kFarVoxel},
                                           Unfightable{"NoMonsterInTheList", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
