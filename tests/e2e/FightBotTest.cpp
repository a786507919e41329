// The fight bot on a real level scene where a player could get stuck: a reward video that is closed
// without its reward, a scope left zoomed in with no finger on it, and a monster behind a shield wall.
#include "RunnerLevelFixture.h"

#include "BoatScriptable/MonsterScriptableObject.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/ShotFeedback/ShootMultiplier.h"
#include "LevelEnd/ShotFeedback/ShootMultiplierManager.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "app/autoplay/FightBot.h"
#include "engine/content/AssetRegistry.h"
#include "engine/fracture/Fragment.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/PublishingSdk.h"

namespace {

class FightBotLevel : public RunnerLevel {
protected:
    // The level scene with monster `monster` (the first by default) on level 2, the boat run to just
    // before the shooting position and the sniper ready.
    void reachTheSniper(std::size_t monster = 0) {
        monsters = engine::AssetRegistry::load<MonsterScriptableObject>("config/monsters.json");
        ASSERT_TRUE(monsters && monsters->monsters.size() > monster);
        ASSERT_NO_FATAL_FAILURE(runToTheFight(&monsters->monsters[monster], static_cast<int>(monsters->monsters.size())));
        ASSERT_TRUE(runUntil([] { return sniper() && sniper()->State() == SniperStates::Ready; }, 12.0));
        ASSERT_TRUE(runUntil([] { return engine::findObjectOfType<Monster>() && engine::findObjectOfType<Chunk>(); }, 5.0));
    }
    static SniperController* sniper() { return engine::findObjectOfType<SniperController>(); }
    // Breaks chunks loose until the monster is down to its collapse.
    static void breakTheMonster() {
        Monster& monster = *engine::findObjectOfType<Monster>();
        for (engine::Fragment* fragment : engine::findObjectsOfType<engine::Fragment>()) {
            if (monster.RemainingHealthUnits() <= Monster::kCollapseUnits) break;
            if (!fragment->activated() && !fragment->anchored()) fragment->activate();
        }
    }
    bool levelLeft() const { return world->activeSceneName() != "VoxelLoader"; }

    std::shared_ptr<MonsterScriptableObject> monsters;
};

// With videos that are always closed unwatched, the claim comes back after each one: the bot asks once,
// then goes on without the multiplier.
TEST_F(FightBotLevel, AVideoClosedWithoutItsRewardIsNotAskedForAgainAndTheBotTakesNoThanks) {
    useAds(engine::AdsMode::Skip);
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    int videosClosed = 0;
    const auto closed = engine::PublishingSdk::instance().adClosed.add([&](engine::AdKind) { ++videosClosed; });
    FightBot bot(5);
    each = [&] { bot.drive(time, feed); };
    breakTheMonster();
    ASSERT_TRUE(runUntil([&] { return engine::findObjectOfType<Monster>()->MonsterCollapsed(); }, 4.0));
    EXPECT_TRUE(runUntil([&] { return levelLeft(); }, 20.0)) << "the bot declines after the refused video";
    EXPECT_EQ(videosClosed, 1) << "one claim, one video";
    each = nullptr;
    engine::PublishingSdk::instance().adClosed.remove(closed);
}

// A lift that lands while the zoom still runs is not taken: the scope then stands zoomed in with no
// finger on it (a slow frame can do this to a player too). The bot puts a finger on it again and fires.
TEST_F(FightBotLevel, AScopeZoomedInWithNoFingerOnItIsTakenUpAgainAndFires) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    feed.press(0, {kWidth * 0.5f, kHeight * 0.4f});
    frame();
    feed.release(0);
    ASSERT_TRUE(runUntil([] { return sniper()->State() == SniperStates::SniperView; }, 1.0));
    runFor(1.0);
    ASSERT_EQ(sniper()->State(), SniperStates::SniperView) << "zoomed in, and nobody holds it";
    const int ammo = sniper()->Ammo();
    FightBot bot(7);
    each = [&] { bot.drive(time, feed); };
    EXPECT_TRUE(runUntil([&] { return sniper()->Ammo() < ammo; }, 8.0)) << "the bot fires from the scope";
    each = nullptr;
}

// The kraken stands partly behind a shield wall: the bot shoots around it, into the monster, and
// leaves the wall alone while enough of the monster shows.
TEST_F(FightBotLevel, AMonsterPartlyBehindAShieldIsShotAroundTheWall) {
    constexpr int kShots = 5; // the boat floats through their answers
    useAds(engine::AdsMode::None); // no booster's bigger blasts
    ASSERT_NO_FATAL_FAILURE(reachTheSniper(1));
    ASSERT_TRUE(runUntil([] {
        for (Chunk* chunk : engine::findObjectsOfType<Chunk>())
            if (chunk->shield) return true;
        return false;
    }, 3.0)) << "the kraken's wall stands";
    // No ring: a shot through it blasts wherever it is aimed.
    if (ShootMultiplier* ring = engine::findObjectOfType<ShootMultiplierManager>()->Current()) engine::destroy(ring->gameObject());
    int broken = 0, wall = 0;
    const auto breaks = Chunk::chunkActivatedStatic.add([&](glm::vec3, int) { ++broken; });
    const auto eaten = Chunk::shieldHitStatic.add([&](int voxels) { wall += voxels; });
    FightBot bot(5);
    each = [&] { bot.drive(time, feed); };
    const int ammo = sniper()->Ammo();
    EXPECT_TRUE(runUntil([&] { return !sniper() || sniper()->Ammo() <= ammo - kShots; }, 60.0));
    ASSERT_TRUE(sniper()) << "the level is still on";
    each = nullptr;
    Chunk::chunkActivatedStatic.remove(breaks);
    Chunk::shieldHitStatic.remove(eaten);
    EXPECT_EQ(wall, 0) << "no shot went into the wall";
    EXPECT_GE(broken, kShots) << "each shot broke a chunk off the monster";
}

} // namespace
