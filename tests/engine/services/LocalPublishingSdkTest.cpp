/*
 * Exercises the local publishing SDK: remote integers, the ready callback, analytics lines and
 * rewarded videos. The fixture supplies a private data folder and a World; install() makes an SDK
 * the current one, frames() moves time on, and listeners or the analytics file show what happened.
 * Ready, revive and decline callbacks must come on a later frame, so tests check before and after
 * stepping. TearDown uninstalls the SDK so that none carries over to the next test.
 */
#include "engine/services/LocalPublishingSdk.h"

#include "ServicesTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/UtcClock.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/ServicesSystem.h"
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace engine;
using services_test::member;

namespace {

constexpr double frame = 1.0 / 60.0;

// A world stepping 60 frames a second with the SDK installed as the game's.
class PublishingSdkTest : public testing::Test {
protected:
    // The local shared pointer ends with this call, so the returned reference relies on
    // PublishingSdk holding the SDK. Do not use it after another install() or an uninstall().
    LocalPublishingSdk& install(LocalPublishingOptions options = {}) {
        auto sdk = std::make_shared<LocalPublishingSdk>(std::move(options));
        PublishingSdk::install(sdk);
        return *sdk;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.frame(frame);
    }
    void TearDown() override { PublishingSdk::uninstall(); }

    // Declared before the world, so the data folder is set before the world is built and removed
    // only after it is destroyed.
    services_test::TempDataFolder data;
    World world;
};

// Puts three signals into one list so that tests can compare their order as well as their number.
// The listeners capture this, so a record must stay alive and in place while the SDK can still
// signal.
struct AdRecord {
    std::vector<std::string> events;
    void listenTo(PublishingSdk& sdk) {
        sdk.rewardedVideoGranted.add([this](const std::string& placement) { events.push_back("granted " + placement); });
        sdk.rewarded.add([this](const std::string& placement) { events.push_back("rewarded " + placement); });
        sdk.adClosed.add([this](AdKind kind) { events.push_back(kind == AdKind::RewardedVideo ? "closed video" : "closed other"); });
    }
};

} // namespace

TEST_F(PublishingSdkTest, RemoteValuesComeFromTheFileThenTheOverridesElseTheDefault) {
    auto& sdk = install({.remoteOverrides = {{"Extra", 7}}});
    // The default of 5 differs from the file's 1, so a file that was not read would show.
    EXPECT_EQ(sdk.remoteInt("RaceMeta", 5), 1) << "content/config/remote.json";
    EXPECT_EQ(sdk.remoteInt("Extra", 0), 7);
    EXPECT_EQ(sdk.remoteInt("Missing", 3), 3);
    // The same key as in the file, where it is 1: the override wins.
    auto& overridden = install({.remoteOverrides = {{"RaceMeta", 2}}});
    EXPECT_EQ(overridden.remoteInt("RaceMeta", 1), 2);
}

TEST(RemoteValues, KeepOnlyIntegersOfABrokenOrOddFile) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("wakefire-remote-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "config");
    // Huge is beyond the 32-bit maximum of 2147483647. The stream is a temporary, so the file is
    // flushed and closed when this statement ends, before anything loads it.
    std::ofstream(root / "config" / "odd.json") << R"({"Good": 4, "Fraction": 1.5, "Text": "9", "Huge": 99999999999})";
    std::ofstream(root / "config" / "broken.json") << R"({"Good": 4,)";
    Resources::setContentRoot(root);
    LogCapture capture;

    const RemoteValues odd = RemoteValues::load("config/odd.json", {});
    // One bad entry must not cost the file its good ones.
    EXPECT_EQ(odd.get("Good", 0), 4);
    for (const char* key : {"Fraction", "Text", "Huge"}) {
        EXPECT_FALSE(odd.has(key)) << key;
        EXPECT_TRUE(capture.contains(LogLevel::Warning, std::string("'") + key + "' is not a 32-bit integer")) << key;
    }
    // Overrides hold even when the file cannot be parsed: the 8 comes from the override, not from
    // the 4 in the broken text.
    EXPECT_EQ(RemoteValues::load("config/broken.json", {{"Good", 8}}).get("Good", 0), 8);
    EXPECT_TRUE(capture.contains(LogLevel::Error, "config/broken.json"));
    EXPECT_EQ(RemoteValues::load("config/absent.json", {}).get("Good", -1), -1);

    // The content root is static, so it is reset before its folder goes; later tests would
    // otherwise look in a deleted folder.
    Resources::setContentRoot({});
    std::filesystem::remove_all(root);
}

TEST_F(PublishingSdkTest, ReadyIsCalledOnceOnALaterFrameNeverInsideInitialize) {
    auto& sdk = install({.readyDelaySeconds = 0.1});
    int calls = 0;
    sdk.setReadyCallback([&] { ++calls; });
    sdk.initialize();
    EXPECT_EQ(calls, 0);
    EXPECT_NE(world.system<ServicesSystem>(), nullptr) << "the SDK gets its frames by itself";
    frames(5); // 0.083 s
    EXPECT_EQ(calls, 0);
    // Seven frames make 0.117 s. The delay of 0.1 s falls exactly on the sixth frame, which is
    // stepped over so that rounding cannot decide the result.
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sdk.isReady());
    sdk.initialize(); // a second initialise changes nothing
    // Half a second, five times the delay, so a restarted countdown would have called back again.
    frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(PublishingSdkTest, ReadyWithNoDelayStillWaitsForTheNextFrame) {
    auto& sdk = install({.readyDelaySeconds = 0.0});
    int calls = 0;
    sdk.setReadyCallback([&] { ++calls; });
    // Initialised from inside a frame, just before the services get theirs.
    struct Boot : WorldSystem {
        PublishingSdk* sdk = nullptr;
        void update(float) override {
            // The exchange clears the pointer first, so initialize() runs in the first frame only.
            if (sdk) std::exchange(sdk, nullptr)->initialize();
        }
    };
    world.addSystem(std::make_unique<Boot>()).sdk = &sdk;
    // Added by hand after Boot so that the services update later in the same frame. With no delay,
    // that is where ready could come one frame too early.
    world.addSystem(std::make_unique<ServicesSystem>(world));
    frames(1);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(PublishingSdkTest, ReadyCanBeHeldBackForever) {
    // An empty delay means ready never comes, unlike 0.0, which means the next frame. The 600
    // frames below are ten seconds.
    auto& sdk = install({.readyDelaySeconds = std::nullopt});
    bool ready = false;
    sdk.setReadyCallback([&] { ready = true; });
    sdk.initialize();
    frames(600);
    EXPECT_FALSE(ready);
}

TEST_F(PublishingSdkTest, LevelNoticesAndDesignEventsAreJsonLines) {
    // Fixes the time stamp: 1,700,000,000 seconds after the start of 1970 is 2023-11-14T22:13:20Z,
    // which each line is checked for below.
    UtcClock::set(std::chrono::sys_seconds(std::chrono::seconds(1'700'000'000)));
    auto& sdk = install();
    bool revivedDone = false;
    sdk.levelStarted(LevelType::Regular, 3);
    sdk.levelCompleted(LevelType::Regular, 3, {}, "");
    sdk.levelRevived(LevelType::Regular, 4, [&] { revivedDone = true; }, "boss");
    Analytics::designEvent("RACE:1_abc:JOIN");
    EXPECT_FALSE(revivedDone) << "callbacks come on a later frame";
    frames(1);
    EXPECT_TRUE(revivedDone);
    // The clock is static, so it is given back here, after the events were made; later tests would
    // otherwise stay at the fixed time.
    UtcClock::useSystemClock();

    const auto lines = data.analyticsLines();
    ASSERT_EQ(lines.size(), 4u);
    struct Expected {
        const char* event;
        int level;
    };
    const Expected expected[] = {{"level_started", 3}, {"level_completed", 3}, {"level_revived", 4}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(member(lines[i], "event"), expected[i].event);
        EXPECT_EQ(member(lines[i], "type"), "regular");
        // member() reads strings only and gives an empty one for a number, so the level is looked
        // up directly, with the pointer checked before use.
        ASSERT_NE(lines[i].find("level"), nullptr);
        EXPECT_EQ(lines[i].find("level")->asInt(), expected[i].level);
    }
    EXPECT_EQ(member(lines[2], "data"), "boss");
    // The second notice passed an empty data string, which leaves the member out instead of
    // writing an empty one.
    EXPECT_EQ(lines[1].find("data"), nullptr);
    EXPECT_EQ(member(lines[3], "event"), "design");
    EXPECT_EQ(member(lines[3], "name"), "RACE:1_abc:JOIN");
    for (const auto& line : lines) EXPECT_EQ(member(line, "time"), "2023-11-14T22:13:20Z");
}

TEST_F(PublishingSdkTest, AdsFollowTheirMode) {
    struct Case {
        AdsMode mode;
        bool available;
        std::vector<std::string> events;
        const char* result;
    };
    // The close signal comes in all three modes, even with no ad to show, so a caller waiting for
    // it can go on. Only a watched ad grants and rewards, and does so before closing.
    const Case cases[] = {
        {AdsMode::Watch, true, {"granted Revive_RV", "rewarded Revive_RV", "closed video"}, "watched"},
        {AdsMode::Skip, true, {"closed video"}, "skipped"},
        {AdsMode::None, false, {"closed video"}, "unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        auto& sdk = install({.ads = c.mode, .adSeconds = 0.0});
        AdRecord record;
        record.listenTo(sdk);
        EXPECT_EQ(sdk.isRewardedVideoAvailable(), c.available);
        sdk.showRewardedVideo("Revive_RV");
        EXPECT_EQ(record.events, c.events) << "headless ads settle at once";
        EXPECT_FALSE(sdk.showingAd());
        // The cases share one data folder and its file keeps growing, so the last line is the one
        // that belongs to this case.
        EXPECT_EQ(member(data.analyticsLines().back(), "result"), c.result);
    }
    EXPECT_EQ(adsModeFromName("skip"), AdsMode::Skip);
    EXPECT_EQ(adsModeFromName("sometimes"), std::nullopt);
}

TEST_F(PublishingSdkTest, AWatchedAdShowsForItsTimeThenRewards) {
    auto& sdk = install({.ads = AdsMode::Watch, .adSeconds = 1.5});
    AdRecord record;
    record.listenTo(sdk);
    sdk.showRewardedVideo("End_Level_Winning");
    ASSERT_TRUE(sdk.showingAd());
    EXPECT_EQ(sdk.showingAd()->placement, "End_Level_Winning");
    // This request is dropped rather than queued: the events at the end name only the first
    // placement, and no ad follows it.
    sdk.showRewardedVideo("Flag_Rank"); // one ad at a time
    frames(60);
    ASSERT_TRUE(sdk.showingAd());
    // 60 frames take 1.0 s off 1.5 s. The tolerance is a little over one frame, 0.0167 s.
    EXPECT_NEAR(sdk.showingAd()->secondsLeft, 0.5, 0.02);
    EXPECT_TRUE(record.events.empty());
    // 1.5 s is 90 frames; the 91st leaves room for rounding.
    frames(31);
    EXPECT_FALSE(sdk.showingAd());
    EXPECT_EQ(record.events, (std::vector<std::string>{"granted End_Level_Winning", "rewarded End_Level_Winning", "closed video"}));
}

TEST_F(PublishingSdkTest, AListenerOfADestroyedOwnerIsNotCalled) {
    // Leaves the ad mode at its default, which must be one that rewards, or the first count of 1
    // would fail.
    auto& sdk = install({.adSeconds = 0.0});
    int calls = 0;
    {
        // The listener is tied to this owner, whose life ends with the block. The lambda itself
        // uses only calls, which lives on, so a late call would show up as a count of 2.
        struct Owner : Object {} owner;
        sdk.rewarded.add(owner, [&](const std::string&) { ++calls; });
        sdk.showRewardedVideo("Extra_Power");
        EXPECT_EQ(calls, 1);
    }
    sdk.showRewardedVideo("Extra_Power");
    EXPECT_EQ(calls, 1);
}

TEST_F(PublishingSdkTest, DeclinedVideoRunsItsCallbackOnALaterFrame) {
    auto& sdk = install();
    int calls = 0;
    sdk.notifyDeclinedRewardedVideo([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    // More frames than needed, so a callback that repeated would be counted too.
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(member(data.analyticsLines().back(), "event"), "rewarded_video_declined");
}

TEST_F(PublishingSdkTest, InstanceFallsBackToALocalSdkAndOptionsChooseItsSettings) {
    PublishingSdk::uninstall();
    EXPECT_FALSE(PublishingSdk::isInstalled());
    EXPECT_NE(dynamic_cast<LocalPublishingSdk*>(&PublishingSdk::instance()), nullptr);

    LocalPublishingOptions options;
    options.ads = AdsMode::None;
    options.remoteOverrides = {{"RaceMeta", 2}};
    // These SDKs are never installed: the options take effect in the object itself, without
    // PublishingSdk.
    EXPECT_EQ(LocalPublishingSdk(options).remoteInt("RaceMeta", 1), 2);
    EXPECT_FALSE(LocalPublishingSdk(options).isRewardedVideoAvailable());
}
