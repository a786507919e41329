// The race in the whole game, played headless by the bots on a run clock: the offer on level 3, the
// join from its screen, progress level after level for the player and the rivals, the end by goal or
// by time, the prize paid once, a restart mid-race, and the variant without races.
#include "Ludra/Race/LudraSDK.h"
#include "Ludra/Race/RaceController.h"
#include "Project/Shop/MoneyManager.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/MetaBot.h"
#include "app/autoplay/RaceBot.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/UtcClock.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/SettingsStore.h"
#include "support/FreshGameState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Quirn::Common::GameManager;

// Every run clock in these tests starts from this same midnight, so times written into stored
// races repeat from run to run. The text comparison of two runs relies on that.
constexpr std::chrono::sys_seconds kRunStart{std::chrono::sys_days{std::chrono::year{2026} / 3 / 14}};

Ludra::Core::RaceSDK& race() { return Ludra::Core::LudraSDK::Api().Race; }

// One play session of the executable's headless loop: both bots, the run clock, a data folder that
// outlives the session so the next one resumes.
class Session {
public:
    Session(int raceMeta, std::uint64_t seed) : bot_(seed), raceBot_(seed), metaBot_(seed) {
        engine::Random::seed(seed); // as the executable does with --seed
        GameManager::instance.reset();
        engine::SettingsStore::resetInstance();
        engine::LocalPublishingOptions publishing;
        publishing.remoteOverrides = {{"RaceMeta", raceMeta}};
        publishing.adSeconds = 0;
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(publishing));
        world_ = std::make_unique<engine::World>();
        world_->setSceneSource(std::make_shared<engine::ContentSceneSource>());
        driver_ = std::make_unique<engine::HeadlessDriver>(engine::DriverOptions{});
        driver_->installSystems(*world_);
        driver_->setTouchSource([this](double time, engine::TouchFeed& feed) {
            if (!metaBot_.drive(time, feed) && !raceBot_.drive(time, feed)) bot_.drive(time, feed);
        });
        EXPECT_TRUE(world_->loadSceneNow("Boot"));
    }
    ~Session() {
        world_.reset();
        engine::PublishingSdk::uninstall();
    }

    // Plays until the game stands at this level (or gives up after a generous while).
    void playUntilLevel(int level) {
        // 28,800 frames, which is eight minutes at 60 frames a second. The check comes before the
        // step, so a session already on the level plays no frame. Running out records a failure
        // but does not stop the test; the caller carries on from wherever the game stands.
        for (int frame = 0; frame < 60 * 60 * 8; ++frame) {
            // The counter alone is not enough: the level's scene must be the active one too. The
            // name is compared whole, so the tutorial scene, whose name only begins this way, does
            // not match.
            if (GameManager::Instance()->playCounter >= level && world_->activeSceneName() == "VoxelLoader") return;
            step();
        }
        ADD_FAILURE() << "level " << level << " was not reached";
    }
    // Counts game time, not real time: it steps until the frame deltas add up to `seconds`. At 60
    // frames a second, 4.0 is about 240 frames.
    void playSeconds(double seconds) {
        for (double t = 0; t < seconds; t += driver_->deltaSeconds()) step();
    }

    const RaceBot& raceBot() const { return raceBot_; }

private:
    // The run clock moves after the world's frame, by the same delta, so everything inside one
    // frame reads one time and race timetables keep pace with play.
    void step() {
        driver_->beginFrame();
        world_->frame(driver_->deltaSeconds());
        engine::UtcClock::advanceRun(driver_->deltaSeconds());
    }

    AutoplayBot bot_;
    RaceBot raceBot_;
    MetaBot metaBot_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
};

class RaceEvent : public ::testing::Test {
protected:
    void SetUp() override {
        gameState_.begin("race-e2e", false);
        engine::UtcClock::runFrom(kRunStart);
    }
    void TearDown() override {
        engine::UtcClock::useSystemClock();
        gameState_.end();
    }

    // Reads the analytics file as it is on disk now, one JSON object a line, and returns the names
    // that begin with "RACE:" in the order written. Lines that do not parse or have no name are
    // skipped. A missing file gives an empty list, the same as a game without race events.
    static std::vector<std::string> raceAnalytics() {
        std::vector<std::string> names;
        std::ifstream in(engine::DataFolder::path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto parsed = engine::JsonReader::parse(line);
            if (!parsed || !parsed->find("name")) continue;
            const std::string& name = parsed->find("name")->asString();
            if (name.starts_with("RACE:")) names.push_back(name);
        }
        return names;
    }
    // The races as the raw saved text. Comparing it as text makes a difference in any stored field
    // count. It still works after a Session has ended, because the destructor leaves the settings
    // store alone.
    static std::string storedRaces() {
        return engine::SettingsStore::instance().getString(Ludra::Race::RaceController::PersistenceKey);
    }

    test_support::FreshGameState gameState_;
};

} // namespace

TEST_F(RaceEvent, OfferedOnLevelThreeJoinedAndAdvancedByEveryLevelWithTheRivalsOnTheirTimetables) {
    engine::LogCapture capture;
    Session session(1, 5);
    session.playUntilLevel(3);
    EXPECT_FALSE(race().HasAnyRace()) << "no race before the third level";
    // The level's opening screens (a rank's fill, the monster line after a switch) come first.
    auto joined = [&] { return race().HasAnyRace() && race().GetCurrentRace()->Joined(); };
    for (int second = 0; second < 30 && !joined(); ++second) session.playSeconds(1.0);
    ASSERT_TRUE(race().HasAnyRace());
    const auto running = race().GetCurrentRace();
    EXPECT_TRUE(running->Joined()) << "joined from its screen";
    EXPECT_EQ(session.raceBot().joins(), 1);

    session.playUntilLevel(6);
    EXPECT_EQ(running->Player().progression, 3) << "levels 3, 4 and 5 were finished";
    int rivalsProgress = 0;
    for (const auto& rival : running->Opponents()) rivalsProgress += rival.Progression();
    EXPECT_GT(rivalsProgress, 0);
    const std::string key = "RACE:1_" + running->Id();
    EXPECT_EQ(raceAnalytics(), (std::vector<std::string>{key + ":CREATED", key + ":JOIN", key + ":PROGRESS:1",
                                                         key + ":PROGRESS:2", key + ":PROGRESS:3"}));
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
}

TEST_F(RaceEvent, ARestartMidRaceResumesItAndTheSameRunGivesTheSameRace) {
    engine::LogCapture capture;
    std::string firstRun;
    for (int run = 0; run < 2; ++run) {
        std::filesystem::remove_all(gameState_.folder());
        std::filesystem::create_directories(gameState_.folder());
        engine::UtcClock::runFrom(kRunStart);
        Session session(1, 11);
        session.playUntilLevel(5);
        if (run == 0) firstRun = storedRaces();
    }
    EXPECT_EQ(storedRaces(), firstRun) << "the same seed and clock give the same rivals, flags and timetables";

    // The game is closed and opened again: the race goes on where it was.
    const std::string beforeRestart = storedRaces();
    Session resumed(1, 12);
    resumed.playUntilLevel(6);
    ASSERT_TRUE(race().HasAnyRace());
    const auto running = race().GetCurrentRace();
    EXPECT_EQ(running->Player().progression, 3);
    EXPECT_NE(beforeRestart.find(R"("RaceID":")" + running->Id()), std::string::npos);
    EXPECT_EQ(race().GetAllActiveRaces().size(), 1u) << "resumed, not offered again";
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
}

TEST_F(RaceEvent, AWonRacePaysItsPrizeOnceOnTheNextStartScreen) {
    Session session(1, 5);
    session.playUntilLevel(4);
    const auto running = race().GetCurrentRace();
    ASSERT_TRUE(running && running->Joined());
    running->Player().progression = running->Player().TotalGoal() - 1;
    const int prize = running->Rewards()[0].Amount;
    session.playUntilLevel(5); // leaving level 4 reaches the goal
    EXPECT_TRUE(running->Finished());
    EXPECT_TRUE(running->Won());
    const float before = GameManager::Instance()->GetResource(0);
    float spent = 0; // the autoplay also shops on the start screen
    auto shopping = MoneyManager::purchaseEvent.add([&](const std::string&, float price) { spent += price; });
    session.playSeconds(7.0); // the rank offer is answered, then the bot opens the icon and claims
    MoneyManager::purchaseEvent.remove(shopping);
    EXPECT_EQ(session.raceBot().claims(), 1);
    EXPECT_FALSE(race().HasAnyRace());
    EXPECT_FLOAT_EQ(GameManager::Instance()->GetResource(0), before + static_cast<float>(prize) - spent);
    EXPECT_FLOAT_EQ(Quirn::Common::SaveLoadSystem::LoadPlayer()->resource, before + static_cast<float>(prize) - spent);
    session.playUntilLevel(6);
    EXPECT_EQ(session.raceBot().claims(), 1) << "paid once";
}

TEST_F(RaceEvent, ARaceWhoseTimeRunsOutEndsAndIsClearedFromTheStartScreen) {
    Session session(1, 5);
    session.playUntilLevel(4);
    const auto running = race().GetCurrentRace();
    ASSERT_TRUE(running && running->Joined());
    // Moves the run clock past the end of the race in one jump. It stays a run clock, so the
    // frames after the jump keep moving it.
    engine::UtcClock::runFrom(engine::UtcClock::now() + std::chrono::hours(13));
    session.playSeconds(4.0);
    EXPECT_TRUE(running->Finished());
    EXPECT_FALSE(running->Won());
    // The loss has to be the latest race event on file, after the earlier ones of the same race.
    EXPECT_NE(raceAnalytics().back().find(":LOSE"), std::string::npos);
    session.playUntilLevel(5);
    session.playSeconds(4.0); // the result is seen on the next start screen, and the race is gone
    EXPECT_FALSE(race().HasAnyRace());
}

// Same seed as the first test, and played two levels beyond the one where that test gets its
// offer. Both signs are checked: no race is held, and none was ever reported.
TEST_F(RaceEvent, TheVariantWithoutRacesNeverOffersOne) {
    Session session(0, 5);
    session.playUntilLevel(5);
    EXPECT_FALSE(race().HasAnyRace());
    EXPECT_TRUE(raceAnalytics().empty());
}

// Uses no fixture, so it sets the clock itself and has to give the system clock back at the end.
// The first 150 frames make 2.5 s and 30 more make 3.0 s; the clock shows whole seconds but must
// keep the remainder in between.
TEST(RunClock, MovesWithTheFramesFromItsStartAndStopsWhenTheClockIsPinned) {
    engine::UtcClock::runFrom(kRunStart);
    for (int frame = 0; frame < 150; ++frame) engine::UtcClock::advanceRun(1.0 / 60.0);
    EXPECT_EQ(engine::UtcClock::now(), kRunStart + std::chrono::seconds(2)) << "2.5 s of frames: two whole seconds";
    for (int frame = 0; frame < 30; ++frame) engine::UtcClock::advanceRun(1.0 / 60.0);
    EXPECT_EQ(engine::UtcClock::now(), kRunStart + std::chrono::seconds(3)) << "the half second carried over";

    engine::UtcClock::set(kRunStart); // a pinned clock is not a run clock
    engine::UtcClock::advanceRun(10.0);
    EXPECT_EQ(engine::UtcClock::now(), kRunStart);
    engine::UtcClock::useSystemClock();
    EXPECT_FALSE(engine::UtcClock::isRunClock());
}
