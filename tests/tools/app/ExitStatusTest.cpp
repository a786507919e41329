// The executable's exit status tells a script what went wrong: a second game on a claimed data folder,
// a report or a screenshot that could not be written, a start with no scene to show, a run stopped by a
// signal.
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/JsonReader.h"
#include "support/MissingPrerequisite.h"
#include "tools/app/WakefireProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

using namespace wakefire_process;

TEST(ExitStatus, AReportThatCannotBeWrittenFailsTheRun) {
    const ScratchFolder folder("report");
    const RunResult run = runWakefire("--headless --frames 5 --data-dir " + folder.path().string() + " --report " +
                                      (folder.path() / "no-such-folder" / "r.json").string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Run report"), std::string::npos) << run.output;
}

TEST(ExitStatus, ASecondGameOnTheSameFolderSaysSoAndExits) {
    const auto folder = std::filesystem::temp_directory_path() / ("wakefire-claim-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const auto running = engine::DataFolderLock::acquire(folder); // stands for the first game
    ASSERT_NE(running, nullptr);

    const RunResult run = runWakefire("--headless --frames 5 --data-dir " + folder.string());
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.output.find("Another game is running on the data folder"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.db")) << "it touched nothing";
    std::filesystem::remove_all(folder);
}

// A screenshot asked for a frame the run never reaches is refused before anything starts.
TEST(ExitStatus, AScreenshotFrameOutsideTheRunIsRefused) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--frames 3 --at-frame 5 --screenshot", "--at-frame 5 is past the last frame (--frames 3)"},
        {"--frames 3 --at-frame -2 --screenshot", "--at-frame expects a frame from 1, got -2"},
        {"--frames 3 --at-frame 0 --screenshot", "--at-frame expects a frame from 1, got 0"},
        {"--frames 3 --screenshot", "--screenshot and --at-frame go together"},
        {"--frames 3 --at-frame 2 --report", "--screenshot and --at-frame go together"},
    };
    const ScratchFolder folder("shot-frame");
    for (const Case& c : cases) {
        // The last option takes the file: the screenshot's, or the report's.
        const RunResult run = runWakefire(std::string(c.arguments) + " " + (folder / "shot.png") + " --data-dir " +
                                          (folder / "data"));
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_FALSE(std::filesystem::exists(folder / "shot.png")) << c.arguments;
        EXPECT_FALSE(std::filesystem::exists(folder / "data")) << c.arguments << ": nothing ran";
    }
}

// /dev/full takes the file and refuses its bytes, as a full disk does.
TEST(ExitStatus, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const ScratchFolder folder("shot-full");
    const RunResult run = runWakefire("--frames 3 --at-frame 2 --screenshot /dev/full --data-dir " + (folder / "data"));
    if (noWindow(run)) WAKEFIRE_MISSING_PREREQUISITE("no GL context on this machine");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Cannot write PNG /dev/full: No space left on device"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "a device named as the target stays";
}

TEST(ExitStatus, AnUnknownRemoteKeyIsWarnedOfWithTheKnownKeys) {
    const ScratchFolder folder("remote");
    const RunResult run = runWakefire("--headless --frames 20 --remote RaceMeat=2 --remote RaceMeta=1 --data-dir " +
                                      (folder / "data"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("override 'RaceMeat' is not a key of config/remote.json (known: RaceMeta)"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("override 'RaceMeta'"), std::string::npos)
        << "a known key is not warned of\n" << run.output;
}

// The first level missing from the content: the boot scene's switch fails and so does its fallback (the
// same scene), so no scene could ever show; a window ends the run as a headless run does.
TEST(ExitStatus, AStartWithNoSceneToShowFailsWindowedOrNot) {
    const ScratchFolder folder("stranded");
    const auto content = folder.path() / "content";
    std::filesystem::copy(std::filesystem::path(WAKEFIRE_SOURCE_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(content / "scenes" / "VoxelLoaderNewRunnerTutorial.scene.json");
    for (const char* mode : {"--headless", ""}) {
        const RunResult run = runWakefire(std::string(mode) + " --frames 600 --data-dir " + (folder / "data"),
                                          "WAKEFIRE_CONTENT=" + content.string());
        std::filesystem::remove_all(folder / "data");
        if (noWindow(run)) WAKEFIRE_MISSING_PREREQUISITE("no GL context on this machine");
        EXPECT_EQ(run.status, 4) << "'" << mode << "'\n" << run.output;
        EXPECT_NE(run.output.find("so did its fallback"), std::string::npos) << "'" << mode << "'\n" << run.output;
    }
}

// SIGINT and SIGTERM end a run of either kind within a frame, through the normal exit (the report and
// the stats written), with the status a stopped process reports.
TEST(ExitStatus, ASignalEndsARunWithItsFilesWritten) {
    struct Case {
        const char* mode;
        int signal;
        int status;
    };
    const Case cases[] = {{"--headless", SIGINT, 130}, {"--headless", SIGTERM, 143}, {"", SIGTERM, 143}};
    for (const Case& c : cases) {
        const ScratchFolder folder("signal");
        const std::string report = folder / "report.json", stats = folder / "stats.json";
        BackgroundRun run(std::string(c.mode) + " --autoplay --data-dir " + (folder / "data") + " --report " + report +
                          " --stats " + stats);
        ASSERT_TRUE(run.started());
        // In the first level, well past the start: every system is up.
        const bool playing = run.waitFor("level_started regular 1", std::chrono::seconds(60));
        if (!playing && run.output().find("cannot open a window") != std::string::npos)
            WAKEFIRE_MISSING_PREREQUISITE("no GL context on this machine");
        ASSERT_TRUE(playing) << c.mode << "\n" << run.output();
        EXPECT_EQ(run.stopWith(c.signal, std::chrono::seconds(20)), c.status)
            << "'" << c.mode << "' signal " << c.signal << "\n" << run.output();
        const auto written = engine::JsonReader::parse(readFile(report));
        ASSERT_TRUE(written && written->isArray()) << "the report is written";
        ASSERT_FALSE(written->asArray().empty());
        EXPECT_EQ(written->asArray().back().find("outcome")->asString(), "running");
        EXPECT_TRUE(engine::JsonReader::parse(readFile(stats)).has_value()) << "the stats are written";
    }
}
