/*
 * Parses the command line into one mode, runs it and returns its result as exit code.
 */
#include "CommandLine.h"
#include "GameRunner.h"
#include "MonsterCommand.h"
#include "SaveCommand.h"
#include "engine/storage/BackgroundWriter.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto command = parseCommandLine(argc, argv, exitCode);
    // Without a command, the exit code is 0 unless parsing changed it.
    if (!command) return exitCode;
    switch (command->mode) {
    case CommandLine::Mode::Play: {
        // Saves leave the frame; whatever is still queued is written before the program ends.
        const engine::BackgroundWriter::Running saving;
        // The game finishes before saving is destroyed, so the guard covers the whole run.
        return runGame(command->options);
    }
    case CommandLine::Mode::SaveShow: return showSaveFile(command->saveFile);
    case CommandLine::Mode::SaveWrite: return writeSaveFile(command->saveFile);
    case CommandLine::Mode::MonsterShow: return showMonsterFile(command->monsterFile);
    }
    return 0;
}
