// The executable's exit status tells a script what went wrong: a second game on a claimed data folder,
// a report that could not be written.
#include "engine/storage/DataFolderLock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A status of -1 means that the shell couldn't be started or didn't exit normally. Real exit
// statuses run from 0 to 255, so the two can't be confused.
struct RunResult {
    int status = -1;
    std::string output;
};

// Runs the game through the shell and waits for it to end. Error output is folded into the same
// pipe, so output holds both streams. The arguments reach the shell unquoted, so a path with
// spaces would be split.
RunResult runWakefire(const std::string& arguments) {
    RunResult run;
    FILE* pipe = ::popen((std::string(WAKEFIRE_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

TEST(ExitStatus, AReportThatCannotBeWrittenFailsTheRun) {
    const auto folder = std::filesystem::temp_directory_path() / ("wakefire-report-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The report's parent folder doesn't exist, which is what makes the write fail.
    const RunResult run = runWakefire("--headless --frames 5 --data-dir " + folder.string() + " --report " +
                                (folder / "no-such-folder" / "r.json").string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Run report"), std::string::npos) << run.output;
    std::filesystem::remove_all(folder);
}

TEST(ExitStatus, ASecondGameOnTheSameFolderSaysSoAndExits) {
    const auto folder = std::filesystem::temp_directory_path() / ("wakefire-claim-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The claim has to be held in a variable for as long as the child runs.
    const auto running = engine::DataFolderLock::acquire(folder); // stands for the first game
    ASSERT_NE(running, nullptr);

    const std::string command = std::string(WAKEFIRE_BINARY) + " --headless --frames 5 --data-dir " + folder.string() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status));
    // Distinct from the 1 of a failed report, so a script can tell the two apart.
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(output.find("Another game is running on the data folder"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.db")) << "it touched nothing";
    std::filesystem::remove_all(folder);
}
