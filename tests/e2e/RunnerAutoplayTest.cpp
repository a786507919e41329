// The autoplay bot on every shipped course and through the level loop, with and without videos.
#include "RunFigures.h"
#include "RunnerLevelFixture.h"

#include "LevelEnd/Setup/StartShooting.h"
#include "Project/Offers/AmmoPackUpgrade.h"
#include "Project/Offers/StackingGateUpgrade.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/MetaBot.h"
#include "app/autoplay/RaceBot.h"
#include "engine/app/HeadlessDriver.h"

#include <map>
#include <set>

namespace {

// Plays the autoplay bot at two scales and judges it by the figures a recorder gathers. The first
// fixture loads one course straight into the level scene and stops at the fight or when the scene
// is left. The second boots the whole game with a chosen ads mode, lets three bots share the touch
// feed, and cuts the run into levels wherever the active scene's name changes. Its tests then
// compare what the video offers left behind with videos and without them.
constexpr const char* kCourses[] = {"calm_bay", "open_water", "slalom", "rock_wall", "locks", "twin_buckets", "treasure_cove"};

class Autoplay : public RunnerLevel {
protected:
    // Plays the course to its end with the bot (the level left, or the fight taking over); the figures
    // of the level.
    RunFigures play(const std::string& course, int playCounter = 9) {
        load("VoxelLoader", "@templates/courses/" + course + ".json", playCounter);
        // Created after the load, so the figures cover only the frames played on this course.
        RunFiguresRecorder recorder;
        AutoplayBot bot(11);
        each = [&] { bot.drive(time, feed); };
        // The fight begins inside the same scene, so the scene name alone would not show this way
        // of ending; the flag covers it.
        bool handedOver = false;
        const auto fight = StartShooting::startShootingEvent.add([&] { handedOver = true; });
        const bool ended = runUntil([&] { return handedOver || world->activeSceneName() != "VoxelLoader"; }, 60.0);
        StartShooting::startShootingEvent.remove(fight);
        EXPECT_TRUE(ended) << course << " never ended";
        // The hook refers to the local bot, and the fixture outlives this call: left in place, the
        // next frame would drive a bot that no longer exists.
        each = nullptr;
        return recorder.figures;
    }
};

TEST_F(Autoplay, TheBotEndsEveryCourseWithMoneyAndAnOpenBucketGateAndEachCourseReadsDifferently) {
    std::set<std::string> summaries;
    for (const char* course : kCourses) {
        // Every course gets the same bot seed and the same level number, 9, so differing summaries
        // come from the courses themselves.
        const RunFigures figures = play(course);
        SCOPED_TRACE(std::string(course) + ": " + figures.summary());
        EXPECT_GT(figures.runMoney, 0.0f);
        EXPECT_GE(figures.bucketGatesOpened, 1);
        EXPECT_GE(figures.packsPicked, 2);
        EXPECT_GE(figures.gates.size(), 3u);
        EXPECT_GT(figures.shots, 20);
        EXPECT_GT(figures.hits, 10);
        for (const auto& [kind, value] : figures.gates) {
            // Only money and obstacle gates are judged; a negative value on another kind of gate
            // is accepted.
            const bool losesMoney = (kind == "money" || kind == "obstacle") && value < 0;
            EXPECT_FALSE(losesMoney) << "it took a losing " << kind << " gate of " << value;
        }
        summaries.insert(figures.summary());
    }
    // The set drops duplicates, so it reaches seven entries only if no two courses gave the same
    // summary.
    EXPECT_EQ(summaries.size(), std::size(kCourses));
}

// From the boot scene through the tutorial and the mapper's courses in order, as `--autoplay --levels N`.
class LevelLoopAutoplay : public ::testing::Test {
protected:
    struct Level {
        std::string scene;
        RunFigures figures;
        int widestVolley = 0;
    };

    // Plays from Boot until the given number of levels has been left, and returns them in playing
    // order. A level is recorded on leaving its scene, so one still being played when the frames
    // run out is missing from the result; callers check the size before indexing.
    std::vector<Level> run(engine::AdsMode ads, int levels) {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("wakefire-loop-ads-" + std::to_string(::getpid()) + "-" + std::to_string(static_cast<int>(ads)));
        std::filesystem::remove_all(folder);
        engine::DataFolder::set(folder);
        Quirn::Common::GameManager::instance.reset();
        engine::LocalPublishingOptions options;
        options.ads = ads;
        options.adSeconds = 0;
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(options));
        std::vector<Level> played;
        {
            // The inner block destroys the world, driver and bots before the SDK is uninstalled
            // and the stores are reset below.
            engine::World world;
            world.setSceneSource(std::make_shared<engine::ContentSceneSource>());
            engine::HeadlessDriver driver(engine::DriverOptions{});
            driver.installSystems(world);
            // As the executable drives: the level's opening screens, then the race's, the runner when they
            // leave it the screen.
            AutoplayBot bot(5);
            RaceBot raceBot(5);
            MetaBot metaBot(5);
            driver.setTouchSource([&](double time, engine::TouchFeed& feed) {
                if (!metaBot.drive(time, feed) && !raceBot.drive(time, feed)) bot.drive(time, feed);
            });
            auto recorder = std::make_unique<RunFiguresRecorder>();
            int widest = 0;
            const auto volleys = RunnerShooter::volleyEvent.add([&](int shots) { widest = std::max(widest, shots); });
            std::string scene;
            EXPECT_TRUE(world.loadSceneNow("Boot"));
            // The budget is 9000 frames per level, shared by the whole run: 63000 for seven
            // levels, so a slow level can use what a quick one left over.
            for (int frame = 0; frame < 60 * 150 * levels && static_cast<int>(played.size()) < levels; ++frame) {
                driver.beginFrame();
                world.frame(driver.deltaSeconds());
                // Levels are told apart by name alone, so two in the same scene count separately
                // only because a differently named scene is active between them.
                if (world.activeSceneName() == scene) continue;
                // A prefix test, so the tutorial's longer scene name counts as a level too. The
                // name starts out empty, which keeps the first change from recording anything.
                if (scene.rfind("VoxelLoader", 0) == 0) played.push_back({scene, recorder->figures, widest});
                scene = world.activeSceneName();
                recorder = std::make_unique<RunFiguresRecorder>();
                widest = 0;
            }
            // The event outlives this call, while its listener writes to a local variable.
            RunnerShooter::volleyEvent.remove(volleys);
            // Has to be read here: the settings store is reset and its folder deleted before the
            // tests look at these values.
            stored = {engine::SettingsStore::instance().getInt(AmmoPackUpgrade::kSettingsKey),
                      engine::SettingsStore::instance().getInt(StackingGateUpgrade::PLACEMENT_NAME)};
        }
        engine::PublishingSdk::uninstall();
        engine::SettingsStore::resetInstance();
        Quirn::Common::GameManager::instance.reset();
        std::filesystem::remove_all(folder);
        return played;
    }

    std::pair<int, int> stored; // the pack level and the bucket-gate level at the end
};

TEST_F(LevelLoopAutoplay, WithVideosTheOffersApply) {
    const std::vector<Level> levels = run(engine::AdsMode::Watch, 7);
    ASSERT_EQ(levels.size(), 7u);
    EXPECT_EQ(levels[0].scene, "VoxelLoaderNewRunnerTutorial");
    EXPECT_GE(stored.first, 1);  // the pack offer of level 4 (and 6) was watched
    EXPECT_GE(stored.second, 1); // the bucket-gate offer of level 7
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(levels[i].widestVolley, 1) << "level " << i + 1;
    EXPECT_GE(levels[4].widestVolley, 2); // level 5: the double-shot button
    for (const Level& level : levels) EXPECT_GT(level.figures.runMoney, 0.0f) << level.scene;
}

TEST_F(LevelLoopAutoplay, WithoutVideosTheGameGoesOnWithoutThem) {
    const std::vector<Level> levels = run(engine::AdsMode::None, 5);
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_EQ(stored, std::make_pair(0, 0));
    for (const Level& level : levels) {
        // The run includes level 5, where the run with videos gets its wider volley, so a width of
        // 1 throughout shows that the button gave nothing here.
        EXPECT_EQ(level.widestVolley, 1) << level.scene;
        EXPECT_GE(level.figures.bucketGatesOpened, 1) << level.scene << ": " << level.figures.summary();
    }
}

} // namespace
