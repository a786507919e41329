#pragma once
#include "engine/app/DriverOptions.h"
#include "engine/services/LocalPublishingSdk.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace wakefire {

// Everything the command line can set for one run of the executable; each engine module is handed
// its own small part of it.
struct AppOptions {
    bool headless = false;
    std::string scene;         // start here instead of the boot scene
    long frames = -1;          // stop after this many frames (-1: run until quit)
    double fixedDelta = 0;     // seconds per frame (0: 1/60 headless, the wall clock in a window)
    std::uint64_t seed = 1;
    std::string dataDir;       // empty: the default data folder
    std::string inputFile;     // timed touches to replay
    bool autoplay = false;
    int levels = -1;           // autoplay: stop after this many levels
    std::string reportFile;
    std::string statsFile;     // what the run cost: frame times, draw calls
    std::string screenshotFile;
    long screenshotFrame = -1;
    std::map<std::string, int> remoteValues;
    std::string ads = "watch"; // watch | skip | none
    std::string bot = "skilled"; // the autoplay's profile: skilled | casual | first-timer
    int windowWidth = 540;
    int windowHeight = 960;
    bool demo = false;         // the renderer's test scene instead of the game
    // Headless runs and windowed runs with --dt keep their own UTC clock, moving with their frames from
    // this moment (--utc-start), so a run with the same seed meets the same dates; other windowed runs
    // read the real clock.
    std::optional<std::chrono::sys_seconds> utcStart;
    static constexpr std::chrono::sys_seconds kHeadlessUtcStart{std::chrono::sys_days{std::chrono::year{2026} / 1 / 1}};

    double frameDelta() const { return driverOptions().frameDelta(); }
    // Frames of a fixed step: the run can be repeated frame for frame.
    bool steppedRun() const { return headless || fixedDelta > 0; }
    engine::DriverOptions driverOptions() const { return {windowWidth, windowHeight, fixedDelta}; }
    // --remote, --ads and --headless (instant ads) of the run.
    engine::LocalPublishingOptions publishingOptions() const {
        engine::LocalPublishingOptions publishing;
        publishing.remoteOverrides = remoteValues;
        publishing.ads = engine::adsModeFromName(ads).value_or(engine::AdsMode::Watch);
        publishing.adSeconds = headless ? 0.0 : 1.5;
        return publishing;
    }
};

} // namespace wakefire
