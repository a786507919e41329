// Two games on one data folder would overwrite each other's saves: the second one says so and exits.
#include "engine/storage/DataFolderLock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

TEST(DataFolderClaim, ASecondGameOnTheSameFolderSaysSoAndExits) {
    const auto folder = std::filesystem::temp_directory_path() / ("wakefire-claim-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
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
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(output.find("Another game is running on the data folder"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.db")) << "it touched nothing";
    std::filesystem::remove_all(folder);
}
