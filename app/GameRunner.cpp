#include "GameRunner.h"
#include "RunStats.h"

#include "autoplay/AutoplayBot.h"
#include "autoplay/LevelWatchdog.h"
#include "autoplay/MetaBot.h"
#include "autoplay/RaceBot.h"
#include "autoplay/RunReport.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/StopSignal.h"
#include "engine/app/WindowedDriver.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/UtcClock.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/platform/ControllerRumble.h"
#include "engine/platform/RenderDemo.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Geolocation.h"
#include "engine/services/Haptics.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/services/PublishingSdk.h"
#include "engine/services/ServicesSystem.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderLock.h"

#include <chrono>
#include <cstdio>
#include <optional>

namespace {

constexpr const char* kBootScene = "Boot";
// Where a scene switch that fails leads instead: the first level, so a player is never stranded.
constexpr const char* kFallbackScene = "VoxelLoaderNewRunnerTutorial";

// Returns null with the reason in failure when the window does not open; a headless driver has no
// such check.
std::unique_ptr<engine::FrameDriver> makeDriver(const wakefire::AppOptions& options, std::string& failure) {
    if (options.headless) return std::make_unique<engine::HeadlessDriver>(options.driverOptions());
    auto windowed = std::make_unique<engine::WindowedDriver>(options.driverOptions());
    if (!windowed->isOpen()) {
        failure = "cannot open a window (try --headless)";
        return nullptr;
    }
    return windowed;
}

// Timed touches from a file, fed like the platform's pointer (in a window or headless).
bool attachInputScript(const wakefire::AppOptions& options, engine::FrameDriver& driver) {
    if (options.inputFile.empty()) return true;
    std::string error;
    auto script = engine::InputScript::load(options.inputFile, &error);
    if (!script) {
        engine::log::error("Input script {}: {}", options.inputFile, error);
        return false;
    }
    // The callback holds a share of the script, so the script outlives this function and keeps its
    // place from one frame to the next.
    auto shared = std::make_shared<engine::InputScript>(std::move(*script));
    driver.setTouchSource([shared](double time, engine::TouchFeed& feed) { shared->apply(time, feed); });
    return true;
}

// A failed scene switch normally lands on the fallback scene; when no scene came up at all, not even the
// fallback, a window would sit on the last card for good.
class StrandingWatch {
public:
    explicit StrandingWatch(engine::World& world) : world_(world), failures_(world.failedSceneSwitches()) {
        activated_ = world.sceneActivated.add([this](const std::string&) { ++activations_; });
    }
    ~StrandingWatch() { world_.sceneActivated.remove(activated_); }

    // After a frame: true when a switch failed in it and no scene was activated instead.
    bool stranded() {
        const int failures = world_.failedSceneSwitches();
        const bool stuck = failures > failures_ && activations_ == 0;
        failures_ = failures;
        activations_ = 0;
        return stuck;
    }

private:
    engine::World& world_;
    int failures_;
    int activations_ = 0;
    engine::ListenerId activated_{};
};

// The demo wins over --scene: it is built directly into the world and loads no scene.
bool loadFirstScene(const wakefire::AppOptions& options, engine::World& world) {
    if (options.demo) {
        engine::buildRenderDemo(world);
        return true;
    }
    return world.loadSceneNow(options.scene.empty() ? kBootScene : options.scene);
}

} // namespace

int runGame(const wakefire::AppOptions& options) {
    engine::StopSignal::install(); // before anything that starts SDL
    if (!options.dataDir.empty()) engine::DataFolder::set(options.dataDir);
    const auto claim = engine::DataFolderLock::acquire(engine::DataFolder::path());
    if (!claim) return 3;
    engine::Random::seed(options.seed);
    if (options.steppedRun())
        engine::UtcClock::runFrom(options.utcStart.value_or(wakefire::AppOptions::kHeadlessUtcStart));
    // A stepped run repeats: the country lookup's answer comes on a frame its load cannot move.
    engine::Geolocation::instance().setWaitsForAnswers(options.steppedRun());
    engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(options.publishingOptions()));
    engine::Haptics::setDevice(std::make_shared<engine::ControllerRumble>());

    engine::World world;
    world.setSceneSource(std::make_shared<engine::ContentSceneSource>());
    world.setFallbackScene(kFallbackScene);
    std::string failure;
    std::unique_ptr<engine::FrameDriver> driver = makeDriver(options, failure);
    if (!driver) {
        engine::log::error("{}", failure);
        return 1;
    }
    if (!attachInputScript(options, *driver)) return 2;
    driver->installSystems(world);
    if (!world.system<engine::ServicesSystem>()) world.addSystem(std::make_unique<engine::ServicesSystem>(world));

    AutoplayBot bot(options.seed, BotProfile::named(options.bot).value_or(BotProfile{}));
    RaceBot raceBot(options.seed);
    MetaBot metaBot(options.seed);
    RunReport report(options.bot);
    LevelWatchdog watchdog;
    // The level's opening screens (rank, monster line) first, then the race's: while one is open the
    // runner's finger waits.
    if (options.autoplay)
        driver->setTouchSource([&bot, &raceBot, &metaBot](double time, engine::TouchFeed& feed) {
            if (!metaBot.drive(time, feed) && !raceBot.drive(time, feed)) bot.drive(time, feed);
        });
    if (!loadFirstScene(options, world)) return 1;

    bool screenshotFailed = false;
    bool screenshotTaken = false;
    bool sceneFailed = false;
    StrandingWatch stranding(world);
    std::optional<RunStats> stats;
    if (!options.statsFile.empty()) stats.emplace();
    long frame = 0;
    for (; options.frames < 0 || frame < options.frames; ++frame) {
        if (engine::StopSignal::received()) {
            engine::log::info("Signal {} received; ending the run", engine::StopSignal::received());
            break;
        }
        if (!driver->beginFrame()) break;
        const auto frameStart = std::chrono::steady_clock::now();
        world.frame(driver->deltaSeconds());
        if (stats)
            stats->observeFrame(world, std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count(),
                                driver->deltaSeconds());
        engine::UtcClock::advanceRun(driver->deltaSeconds());
        report.observeFrame(world);
        if (options.autoplay && !watchdog.observe(world)) break; // a level that never ends fails the run
        // A headless run is a test of the content: a scene that failed to load fails it.
        const bool stranded = stranding.stranded();
        if (world.failedSceneSwitches() > 0 && (options.headless || stranded)) {
            engine::log::error("A scene switch failed{}; ending the run", stranded ? " and so did its fallback" : "");
            sceneFailed = true;
            break;
        }
        if (options.levels > 0 && report.finishedLevels() >= options.levels) break;
        if (frame + 1 == options.screenshotFrame && !options.screenshotFile.empty()) {
            screenshotFailed = !engine::ScreenCapture::captureScreenshot(options.screenshotFile);
            screenshotTaken = true;
        }
        driver->endFrame();
    }
    if (!options.screenshotFile.empty() && !screenshotTaken) {
        engine::log::error("No screenshot {}: the run ended after {} frames, before frame {}", options.screenshotFile,
                           frame, options.screenshotFrame);
        screenshotFailed = true;
    }
    const bool reportWritten = options.reportFile.empty() || report.write(options.reportFile);
    const bool statsWritten = !stats || stats->write(options.statsFile);
    engine::PublishingSdk::uninstall();
    // A run asked for a file it could not write has failed, whatever else it did.
    if (engine::StopSignal::received()) return engine::StopSignal::exitStatus();
    if (sceneFailed) return 4;
    if (!watchdog.failure().empty()) return 5;
    return reportWritten && statsWritten && !screenshotFailed ? 0 : 1;
}
