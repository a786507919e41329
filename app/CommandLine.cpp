/*
 * Turns argv into a CommandLine. CLI11 writes most values straight into the options during the
 * parse; remote values, the window size and the UTC start arrive as text and are converted
 * afterwards, where rules that join several options are also checked. A value refused there prints
 * a line to stderr, sets exitCode to 2 and returns nothing, while help and parse errors take the
 * library's own code. The mode is settled last, from the subcommand that was parsed.
 */
#include "CommandLine.h"
#include "autoplay/BotProfile.h"

#include "engine/core/UtcClock.h"

#include <CLI/CLI.hpp>

namespace {

// Splits at the first '=' and stores nothing unless the whole rest is an int: speed=12 stores 12,
// while =12, speed= and speed=12x are refused. A key given twice keeps its later value.
bool parseRemote(const std::string& text, std::map<std::string, int>& values) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    try {
        std::size_t used = 0;
        const int value = std::stoi(text.substr(equals + 1), &used);
        // stoi stops quietly at the first character that does not belong to the number, so the
        // count it used must match the text after '='; for speed=12x that is 2 against 3.
        if (used != text.size() - equals - 1) return false;
        values[text.substr(0, equals)] = value;
        return true;
    } catch (...) {
        // stoi throws when it finds no digits or the number does not fit an int; both count as a
        // malformed value.
        return false;
    }
}

bool parseWindowSize(const std::string& text, wakefire::AppOptions& options) {
    int width = 0, height = 0;
    char separator = 0;
    // %c takes one character as it comes, so 540x960 passes while 540*960 and 540 x 960 do not.
    if (std::sscanf(text.c_str(), "%d%c%d", &width, &separator, &height) != 3 || separator != 'x') return false;
    if (width < 64 || height < 64 || width > 8192 || height > 8192) return false;
    // Written once both sides have passed, so a refused size leaves the defaults in place.
    options.windowWidth = width;
    options.windowHeight = height;
    return true;
}

// A screenshot needs a frame the run reaches; frames count from 1.
bool checkScreenshot(const wakefire::AppOptions& options, bool frameGiven) {
    // Whether --at-frame was typed is passed in, because a typed -1 looks just like the default.
    const bool file = !options.screenshotFile.empty(), frame = frameGiven;
    if (!file && !frame) return true;
    if (file != frame) {
        std::fprintf(stderr, "--screenshot and --at-frame go together\n");
        return false;
    }
    if (options.screenshotFrame < 1) {
        std::fprintf(stderr, "--at-frame expects a frame from 1, got %ld\n", options.screenshotFrame);
        return false;
    }
    // A negative --frames means no limit. With --frames 100, frame 100 can still be captured and
    // 101 is refused.
    if (options.frames >= 0 && options.screenshotFrame > options.frames) {
        std::fprintf(stderr, "--at-frame %ld is past the last frame (--frames %ld)\n", options.screenshotFrame,
                     options.frames);
        return false;
    }
    return true;
}

} // namespace

std::optional<CommandLine> parseCommandLine(int argc, char** argv, int& exitCode) {
    // The parser keeps references into this object, so it must stay in place until the parse is
    // over.
    CommandLine command;
    wakefire::AppOptions& o = command.options;
    CLI::App app{"Wakefire"};
    std::vector<std::string> remotes;
    std::string window;
    std::string utcStart;

    app.add_flag("--headless", o.headless, "Run with no window and no GL");
    app.add_option("--scene", o.scene, "Start in this scene instead of the boot scene");
    app.add_option("--frames", o.frames, "Stop after N frames");
    // The check refuses a typed 0, which leaves 0 free to mean that no step was given.
    app.add_option("--dt", o.fixedDelta, "Seconds per frame (a window then steps by it too, rendering every frame)")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", o.seed, "Seed of the global random generator");
    app.add_option("--data-dir", o.dataDir, "Folder for saves and settings");
    app.add_option("--input", o.inputFile, "Replay timed touches from this file")->check(CLI::ExistingFile);
    app.add_flag("--autoplay", o.autoplay, "Let the bot play");
    app.add_option("--levels", o.levels, "Autoplay: stop after N levels");
    app.add_option("--report", o.reportFile, "Write what happened, one JSON object per level");
    app.add_option("--stats", o.statsFile, "Write what the run cost: frame times, draw calls (JSON)");
    app.add_option("--screenshot", o.screenshotFile, "Write a PNG of the frame given by --at-frame");
    auto* atFrame = app.add_option("--at-frame", o.screenshotFrame, "Frame of the screenshot (from 1)");
    app.add_option("--remote", remotes, "Remote configuration value KEY=VALUE (integer)");
    app.add_option("--bot", o.bot, "Autoplay: how the bot plays (skilled, casual, first-timer)")
        ->check(CLI::IsMember(BotProfile::names()));
    app.add_option("--ads", o.ads, "Rewarded videos: watch, skip or none")->check(CLI::IsMember({"watch", "skip", "none"}));
    app.add_option("--window", window, "Window size WxH");
    app.add_flag("--demo", o.demo, "Show the renderer's test scene");
    app.add_option("--utc-start", utcStart,
                   "Headless or --dt runs: the UTC time the run's clock starts at, e.g. 2026-01-01T00:00:00Z "
                   "(the default)");

    auto* save = app.add_subcommand("save", "Inspect or write a save file");
    // Exactly one of show and write must follow, so both can fill the same saveFile.
    save->require_subcommand(1);
    auto* show = save->add_subcommand("show", "Print a save file as JSON");
    show->add_option("file", command.saveFile)->required();
    auto* write = save->add_subcommand("write", "Write a save file from JSON on standard input");
    write->add_option("file", command.saveFile)->required();

    auto* monster = app.add_subcommand("monster", "Inspect a monster document or save file");
    monster->require_subcommand(1);
    auto* monsterShow = monster->add_subcommand("show", "Print a monster file's chunks, voxels and bounds as JSON");
    monsterShow->add_option("file", command.monsterFile)->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Asking for help also arrives as a ParseError; exit prints the help or the error and
        // gives 0 for help.
        exitCode = app.exit(error);
        return std::nullopt;
    }
    for (const std::string& remote : remotes) {
        if (!parseRemote(remote, o.remoteValues)) {
            std::fprintf(stderr, "--remote expects KEY=INTEGER, got '%s'\n", remote.c_str());
            exitCode = 2;
            return std::nullopt;
        }
    }
    if (!window.empty() && !parseWindowSize(window, o)) {
        std::fprintf(stderr, "--window expects WxH (64..8192), got '%s'\n", window.c_str());
        exitCode = 2;
        return std::nullopt;
    }
    if (!utcStart.empty()) {
        o.utcStart = engine::UtcClock::parse(utcStart);
        if (!o.utcStart) {
            std::fprintf(stderr, "--utc-start expects a UTC time like 2026-01-01T00:00:00Z, got '%s'\n", utcStart.c_str());
            exitCode = 2;
            return std::nullopt;
        }
        // Depends on the final values of --headless and --dt, wherever they stood on the line, so
        // it has to follow the parse.
        if (!o.steppedRun()) {
            std::fprintf(stderr,
                         "--utc-start is for headless or --dt runs; a window on the wall clock shows the real time\n");
            exitCode = 2;
            return std::nullopt;
        }
    }
    if (!checkScreenshot(o, atFrame->count() > 0)) {
        exitCode = 2;
        return std::nullopt;
    }
    if (show->parsed()) command.mode = CommandLine::Mode::SaveShow;
    if (write->parsed()) command.mode = CommandLine::Mode::SaveWrite;
    if (monsterShow->parsed()) command.mode = CommandLine::Mode::MonsterShow;
    return command;
}
