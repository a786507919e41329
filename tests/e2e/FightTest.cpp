// The fight on a real level scene: the hand-over at the shooting position, shots that blast the
// monster, the monster's fireballs against the boat, sinking and revive, and the fight's endings.
#include "RunnerLevelFixture.h"
#include <cmath>
#include "support/GameHolder.h"

#include "BoatScriptable/MonsterScriptableObject.h"
#include "LevelEnd/Attacks/MonsterProjectile.h"
#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Projectiles/Projectile.h"
#include "LevelEnd/Reward/MultiplyLevelEndMoney.h"
#include "Quirn/Flow/LevelManager.h"
#include "LevelEnd/Setup/LevelInitiate.h"
#include "LevelEnd/Setup/StartShooting.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "Project/Evolution/EvolutionManager.h"
#include "Project/Shooting/RunnerShooter.h"
#include "app/autoplay/FightBot.h"
#include "app/autoplay/report/FightRecorder.h"
#include "app/autoplay/report/VideoRecorder.h"
#include "engine/content/AssetRegistry.h"
#include "engine/core/Time.h"
#include "engine/fracture/Fragment.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace {

// Counts the raises of a static event for as long as it lives.
template <class Event> class Counter {
public:
    explicit Counter(Event& event) : event_(event) {
        id_ = event_.add([this](auto&&...) { ++count; });
    }
    ~Counter() { event_.remove(id_); }
    int count = 0;

private:
    Event& event_;
    engine::ListenerId id_;
};

class Fight : public RunnerLevel {
protected:
    // The level scene with the first monster, the boat already run to just before the shooting
    // position.
    void loadAndRun() {
        monsters = engine::AssetRegistry::load<MonsterScriptableObject>("config/monsters.json");
        ASSERT_TRUE(monsters && !monsters->monsters.empty());
        ASSERT_NO_FATAL_FAILURE(runToTheFight(&monsters->monsters[0], static_cast<int>(monsters->monsters.size())));
    }
    void reachTheSniper() {
        ASSERT_NO_FATAL_FAILURE(loadAndRun());
        ASSERT_TRUE(runUntil([this] { return sniper() && sniper()->State() == SniperStates::Ready; }, 12.0));
        ASSERT_TRUE(runUntil([] { return engine::findObjectOfType<Monster>() && engine::findObjectOfType<Chunk>(); }, 5.0));
    }
    static SniperController* sniper() { return engine::findObjectOfType<SniperController>(); }
    static BoatHealth& health() { return *engine::findObjectOfType<BoatHealth>(); }

    // Lets the bot take one shot; true once that shot has been fired.
    bool botShoots(FightBot& bot) {
        const int before = sniper()->Ammo();
        each = [&] { bot.drive(time, feed); };
        const bool fired = runUntil([&] { return sniper()->Ammo() < before; }, 8.0);
        each = nullptr;
        return fired;
    }
    // Holds a finger in the middle of the screen for `hold` seconds, then lifts it.
    void pressAndRelease(double hold) {
        feed.press(0, {kWidth * 0.5f, kHeight * 0.5f});
        runFor(hold);
        feed.release(0);
        frame();
    }

    std::shared_ptr<MonsterScriptableObject> monsters;
};

TEST_F(Fight, AtTheShootingPositionTheCourseGoesTheRunnerStopsAndTheSniperTakesTheBoat) {
    ASSERT_NO_FATAL_FAILURE(loadAndRun());
    LevelInitiate* course = engine::findObjectOfType<LevelInitiate>();
    ASSERT_NE(course, nullptr);
    ASSERT_NE(course->Level(), nullptr);
    Counter handOver(StartShooting::startShootingEvent);
    ASSERT_TRUE(runUntil([&] { return handOver.count > 0; }, 5.0));
    frame();
    EXPECT_EQ(course->Level(), nullptr) << "the runner course is removed";
    EXPECT_FALSE(engine::findObjectOfType<RunnerShooter>()->_shoot) << "the runner's fire stops";

    // The boat coasts the last stretch fast, then the clock runs normally again.
    ASSERT_TRUE(runUntil([] { return engine::Time::timeScale() == SniperController::kTakeOverTimeScale; }, 2.0));
    Counter ready(SniperController::shootingSceneEvent);
    ASSERT_TRUE(runUntil([&] { return ready.count > 0; }, 6.0));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(sniper()->State(), SniperStates::Ready);
    ASSERT_NE(sniper()->ShootingCamera(), nullptr);
    EXPECT_TRUE(sniper()->ShootingCamera()->isActiveAndEnabled()) << "the view is the sniper's";
    EXPECT_FALSE(boat().isActiveAndEnabled()) << "the runner no longer steers the boat";
    EXPECT_EQ(sniper()->Ammo(), SniperController::kShots);
    EXPECT_GT(health().MaxHealth(), 1) << "the boat's health comes from its tier";
    EXPECT_EQ(health().CurrentHealth(), health().MaxHealth());
    ASSERT_TRUE(sniper()->crosshair);
    ASSERT_NE(EvolutionManager::Instance(), nullptr);
    EXPECT_NE(sniper()->crosshair->sprite, nullptr);
    EXPECT_EQ(sniper()->crosshair->sprite, EvolutionManager::Instance()->CurrentBoatCrosshair()) << "the scope shows the boat's crosshair";
}

TEST_F(Fight, AShotBlastsTheMonsterAndItsFireballCostsTheBoatHealthThenTheTurnComesBack) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    Counter hits(Projectile::hitEvent);
    Counter broken(Chunk::chunkActivatedStatic);
    Counter strikes(MonsterProjectile::strikeEvent);
    FightBot bot(5);
    // A few shots: each meets the monster, and each is answered by a fireball on the boat.
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(botShoots(bot)) << "shot " << shot;
        const int struck = strikes.count;
        ASSERT_TRUE(runUntil([&] { return strikes.count > struck; }, 8.0)) << "shot " << shot << " was not answered";
        EXPECT_EQ(sniper()->State() == SniperStates::OutOfAmmo, false);
        ASSERT_TRUE(runUntil([&] { return sniper()->State() == SniperStates::Ready; }, 3.0)) << "shot " << shot;
    }
    EXPECT_EQ(strikes.count, 3) << "one fireball per shot";
    EXPECT_GE(hits.count, 2) << "the bot's shots meet the monster";
    EXPECT_GT(broken.count, 0) << "blasts break chunks loose";
    EXPECT_LT(health().CurrentHealth(), health().MaxHealth());
    EXPECT_EQ(sniper()->Ammo(), SniperController::kShots - 3);
}

TEST_F(Fight, SinkingStopsTheSniperAndARevivedBoatFightsOnWithHalfItsHealth) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    Counter sunk(BoatHealth::killEvent);
    Counter over(SniperController::fightOverEvent);
    health().TakeHit(health().CurrentHealth() - 1); // one point left: the next fireball sinks it
    FightBot bot(8);
    ASSERT_TRUE(botShoots(bot));
    ASSERT_TRUE(runUntil([&] { return sunk.count > 0; }, 8.0));
    EXPECT_TRUE(health().IsSinked());
    EXPECT_EQ(sniper()->State(), SniperStates::OutOfAmmo);
    runFor(1.0);
    EXPECT_EQ(over.count, 0) << "sinking opens the losing screen, not the fight's end";

    // A press while sunk does nothing.
    const int ammo = sniper()->Ammo();
    pressAndRelease(0.6);
    EXPECT_EQ(sniper()->Ammo(), ammo);

    health().StartRevive();
    EXPECT_FALSE(health().IsSinked());
    EXPECT_EQ(health().CurrentHealth(), health().MaxHealth() / 2);
    ASSERT_TRUE(runUntil([&] { return sniper()->State() == SniperStates::Ready; }, 1.0));
    ASSERT_TRUE(botShoots(bot)) << "the fight goes on after a revive";
}

TEST_F(Fight, TheLastShotsCounterAttackEndsTheFightSurvivedAndAReviveWithoutShotsNeverFires) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    std::vector<bool> endings;
    const auto id = SniperController::fightOverEvent.add([&](bool won) { endings.push_back(won); });
    sniper()->SetAmmo(1);
    FightBot bot(3);
    ASSERT_TRUE(botShoots(bot));
    EXPECT_EQ(sniper()->State(), SniperStates::OutOfAmmo);
    EXPECT_TRUE(endings.empty()) << "the fight ends only once the last shot has been answered";
    Counter strikes(MonsterProjectile::strikeEvent);
    ASSERT_TRUE(runUntil([&] { return strikes.count > 0; }, 8.0));
    frame();
    ASSERT_EQ(endings.size(), 1u) << "all shots spent with the boat afloat ends the fight";
    EXPECT_TRUE(endings[0]);

    // Sunk later (a stray blow) and revived: no shot is left, so nothing fires and the end is not repeated.
    health().StartKill();
    frame();
    health().StartRevive();
    runFor(0.2);
    EXPECT_EQ(sniper()->State(), SniperStates::OutOfAmmo) << "no shot left: the scope does not come back";
    pressAndRelease(0.6);
    runFor(0.5);
    EXPECT_EQ(sniper()->Ammo(), 0);
    EXPECT_EQ(sniper()->State(), SniperStates::OutOfAmmo);
    EXPECT_EQ(endings.size(), 1u);
    SniperController::fightOverEvent.remove(id);
}

TEST_F(Fight, TwoFingersDownInOneFrameStartOneZoomAndAnEarlyReleaseFiresNothing) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    Counter zooms(SniperController::startShootEvent);
    Counter shots(SniperController::shootEvent);
    const glm::vec3 rest = sniper()->ShootingCamera()->transform().position();
    feed.press(0, {kWidth * 0.5f, kHeight * 0.5f});
    feed.press(1, {kWidth * 0.6f, kHeight * 0.5f});
    frame();
    EXPECT_EQ(zooms.count, 1) << "the second press of the frame is refused";
    // Lifted before the zoom is done: nothing fires, the zoom still completes into the scope.
    runFor(0.1);
    feed.release(1);
    feed.release(0);
    frame();
    EXPECT_EQ(sniper()->State(), SniperStates::Ready);
    ASSERT_TRUE(runUntil([&] { return sniper()->State() == SniperStates::SniperView; }, 1.0));
    // Zoomed in: the scope has moved forward onto its marker (a child of the camera), not elsewhere.
    const engine::Transform& marker = *sniper()->ShootingCamera()->transform().children().front();
    EXPECT_NEAR(glm::distance(sniper()->ShootingCamera()->transform().position(), rest), glm::length(marker.localPosition()), 0.5f);
    EXPECT_EQ(shots.count, 0);
    EXPECT_EQ(zooms.count, 1);
    EXPECT_EQ(sniper()->Ammo(), SniperController::kShots);
    // The next release fires at once.
    pressAndRelease(0.05);
    EXPECT_EQ(sniper()->State(), SniperStates::Shoot);
    runFor(0.4);
    EXPECT_EQ(shots.count, 1);
    EXPECT_EQ(sniper()->Ammo(), SniperController::kShots - 1);
}

TEST_F(Fight, ADragTurnsTheScopeAndAFarDragStopsItAtItsLimit) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    const float restYaw = sniper()->ShootingCamera()->transform().eulerAngles().y;
    feed.press(0, {kWidth * 0.5f, kHeight * 0.5f});
    ASSERT_TRUE(runUntil([&] { return sniper()->State() == SniperStates::SniperView; }, 1.0));
    const auto yawTurned = [&] {
        const float yaw = sniper()->ShootingCamera()->transform().eulerAngles().y - restYaw;
        return std::remainder(yaw, 360.0f);
    };
    // To the right, a little each frame, on past the screen's edge (a touch may leave the screen).
    for (int step = 1; step <= 180; ++step) {
        feed.move(0, {kWidth * (0.5f + static_cast<float>(step) / 120.0f), kHeight * 0.5f});
        frame();
        if (step == 20) {
            EXPECT_GT(yawTurned(), 2.0f) << "a drag to the right turns the view right";
        }
    }
    EXPECT_LE(yawTurned(), SniperController::kAimLimit + 0.5f) << "the aim stops at its limit";
    EXPECT_GT(yawTurned(), SniperController::kAimLimit - 3.0f) << "and gets there";
    feed.release(0);
    frame();
}

TEST_F(Fight, LeavingTheSceneDuringTheTakeOverPutsTheClockBack) {
    ASSERT_NO_FATAL_FAILURE(loadAndRun());
    ASSERT_TRUE(runUntil([] { return engine::Time::timeScale() == SniperController::kTakeOverTimeScale; }, 6.0));
    world->loadScene("TransitionSceneCube");
    ASSERT_TRUE(runUntil([this] { return world->activeSceneName() != "VoxelLoader"; }, 2.0));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

} // namespace

namespace {

TEST_F(Fight, TheBotRevivesOnceWithVideosThenContinuesAndTheLevelIsLeft) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    FightBot bot(4);
    each = [&] { bot.drive(time, feed); };
    int revived = 0;
    const auto id = BoatHealth::revivedEvent.add([&] { ++revived; });
    health().TakeHit(health().CurrentHealth());
    ASSERT_TRUE(runUntil([&] { return revived == 1; }, 5.0)) << "the bot taps ReviveButton";
    EXPECT_EQ(bot.revivesTapped(), 1);
    ASSERT_TRUE(runUntil([&] { return sniper()->State() == SniperStates::Ready; }, 2.0));
    health().TakeHit(health().CurrentHealth());
    ASSERT_TRUE(runUntil([this] { return world->activeSceneName() != "VoxelLoader"; }, 8.0))
        << "sunk again: the bot taps ContinueButton and the level is left";
    EXPECT_EQ(revived, 1);
    BoatHealth::revivedEvent.remove(id);
    each = nullptr;
}

// The end of a won level, as a player meets it: the monster collapses, the reward screen's crosshair
// sweeps, the bot claims with a video, the level's money is paid again times the multiplier less the
// base already credited, and the next scene loads.
TEST_F(Fight, ACollapseOpensTheRewardAndAClaimWithAVideoPaysTheMultipliedMoneyThenTheNextLevel) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    auto& levelManager = *Quirn::Common::GameManager::Instance()->levelManager;
    levelManager._levelMoney = 1000.0f;
    Monster& monster = *engine::findObjectOfType<Monster>();
    for (engine::Fragment* fragment : engine::findObjectsOfType<engine::Fragment>()) {
        if (monster.RemainingHealthUnits() <= Monster::kCollapseUnits) break;
        if (!fragment->activated() && !fragment->anchored()) fragment->activate();
    }
    float multiplier = 0, levelMoney = 0, extra = -1;
    const auto paid = MultiplyLevelEndMoney::multipliedEvent.add([&](float m, float money, float e) {
        multiplier = m;
        levelMoney = money;
        extra = e;
    });
    const float coinsBefore = Quirn::Common::GameManager::Instance()->GetResource(0);
    FightBot bot(5);
    each = [&] { bot.drive(time, feed); };
    ASSERT_TRUE(runUntil([&] { return monster.MonsterCollapsed(); }, 4.0));
    ASSERT_TRUE(runUntil([this] { return world->activeSceneName() != "VoxelLoader"; }, 20.0))
        << "the bot claims on the reward screen and the level is left";
    each = nullptr;
    MultiplyLevelEndMoney::multipliedEvent.remove(paid);
    ASSERT_GE(multiplier, 2.0f) << "the claim came while the crosshair stood on a segment";
    EXPECT_GE(levelMoney, 1000.0f) << "the level's money, the collapse's reward included";
    EXPECT_FLOAT_EQ(extra, levelMoney * (multiplier - 1.0f));
    EXPECT_GE(Quirn::Common::GameManager::Instance()->GetResource(0), coinsBefore + extra)
        << "the multiplied money (and the collapse's own reward) reached the coins";
    EXPECT_EQ(Quirn::Common::GameManager::Instance()->playCounter, 3) << "on to the next level";
}

// The run report's fight figures, heard by a recorder that, like the report, listens from before the
// scene loads (so it hears the monster's collapse before the sniper ends the fight on it). The video
// recorder listens to the SDK the fixture installed, and outlives it, as the report outlives the run's.
class FightReport : public Fight {
protected:
    void beginLevel() {
        videos = std::make_unique<VideoRecorder>();
        recorder.beginLevel(level, *world);
        videos->beginLevel(level, *world);
    }
    void endLevel() {
        recorder.endLevel(false);
        videos->endLevel(false);
    }
    engine::JsonValue figure(std::string_view name) const {
        const engine::JsonValue* value = level.figures().find(name);
        return value ? *value : engine::JsonValue();
    }
    // Breaks pieces off until the monster is down to its collapse.
    static void wearDown(Monster& monster) {
        for (engine::Fragment* fragment : engine::findObjectsOfType<engine::Fragment>()) {
            if (monster.RemainingHealthUnits() <= Monster::kCollapseUnits) break;
            if (!fragment->activated() && !fragment->anchored()) fragment->activate();
        }
    }

    FightRecorder recorder;
    std::unique_ptr<VideoRecorder> videos;
    ReportLevel level;
};

TEST_F(FightReport, ACollapseStaysTheEndingOfTheFightItWins) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    beginLevel();
    Counter over(SniperController::fightOverEvent);
    Monster& monster = *engine::findObjectOfType<Monster>();
    wearDown(monster);
    ASSERT_TRUE(runUntil([&] { return over.count > 0; }, 6.0));
    EXPECT_EQ(figure("collapses"), engine::JsonValue(1));
    EXPECT_EQ(figure("ending").asString(), "collapsed") << "the fight ended won, but a collapse is the stronger ending";
    EXPECT_EQ(figure("monster").asString(), monster.gameObject().name());
    EXPECT_EQ(figure("monsterHealthEnd"), engine::JsonValue(0.0f));
    EXPECT_GT(level.column("chunksBroken").asInt(), 0);
    EXPECT_EQ(figure("monsterHealthBeforeLastShot"), engine::JsonValue()) << "no shot brought this collapse";
}

TEST_F(FightReport, ACollapseAfterAShotRecordsTheHealthTheShotWasFiredAt) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    beginLevel();
    Monster& monster = *engine::findObjectOfType<Monster>();
    FightBot bot(5);
    // A first turn wears the monster a little; the next shot is fired at the health it then shows.
    ASSERT_TRUE(botShoots(bot));
    ASSERT_TRUE(runUntil([&] {
        return sniper()->State() == SniperStates::Ready &&
               figure("monsterHealthEnd") == engine::JsonValue(monster.HealthAmount());
    }, 8.0));
    const float firedAt = monster.HealthAmount();
    Counter collapsed(Monster::monsterDestroyedEvent);
    ASSERT_TRUE(botShoots(bot));
    wearDown(monster); // the shot in flight brings the collapse
    ASSERT_TRUE(runUntil([&] { return collapsed.count > 0; }, 4.0));
    EXPECT_EQ(figure("monsterHealthBeforeLastShot"), engine::JsonValue(firedAt));
    EXPECT_EQ(figure("monsterHealthEnd"), engine::JsonValue(0.0f));
}

TEST_F(FightReport, ASunkBoatCountsAsZeroHealthARevivedOneEndsRevivedAndNothingCountsAfterTheLevel) {
    ASSERT_NO_FATAL_FAILURE(reachTheSniper());
    beginLevel();
    const int maxHealth = health().MaxHealth();
    health().TakeHit(health().CurrentHealth() + 5);
    EXPECT_EQ(figure("boatHealthEnd"), engine::JsonValue(0)) << "five below zero is written as 0";
    EXPECT_EQ(figure("boatHealthMax"), engine::JsonValue(maxHealth));
    EXPECT_EQ(figure("ending").asString(), "sunk");

    Counter revived(BoatHealth::revivedEvent);
    FightBot bot(4);
    each = [&] { bot.drive(time, feed); };
    ASSERT_TRUE(runUntil([&] { return revived.count == 1; }, 5.0)) << "the bot taps ReviveButton";
    each = nullptr;
    EXPECT_EQ(figure("revives"), engine::JsonValue(1));
    EXPECT_EQ(figure("ending").asString(), "revived");
    EXPECT_EQ(figure("boatHealthEnd"), engine::JsonValue(maxHealth / 2));
    EXPECT_EQ(figure("videosWatched"), engine::JsonValue(1)) << "the revive's video";

    endLevel();
    health().TakeHit(health().CurrentHealth());
    engine::PublishingSdk::instance().showRewardedVideo("Revive_RV");
    EXPECT_EQ(figure("ending").asString(), "revived") << "the sinking came after the level";
    EXPECT_EQ(figure("boatHealthEnd"), engine::JsonValue(maxHealth / 2));
    EXPECT_EQ(figure("videosWatched"), engine::JsonValue(1)) << "the video came after the level";
}

} // namespace
