#pragma once
#include "app/AppOptions.h"

#include <optional>
#include <string>

// What the command line asked for: play (windowed or headless), a save-file tool or the monster inspector.
struct CommandLine {
    enum class Mode { Play, SaveShow, SaveWrite, MonsterShow };
    Mode mode = Mode::Play;
    wakefire::AppOptions options;
    std::string saveFile;
    std::string monsterFile;
};

// Parses argv; prints help or the error and returns an exit code when there is nothing to run.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, int& exitCode);
