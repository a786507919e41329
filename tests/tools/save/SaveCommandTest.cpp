// `wakefire save show|write` through the real executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Result {
    int exitCode;
    std::string output;
};

Result run(const std::string& arguments, const std::string& input = "") {
    const auto folder = std::filesystem::temp_directory_path();
    const std::string inputFile = (folder / ("wakefire-save-in-" + std::to_string(::getpid()))).string();
    std::ofstream(inputFile) << input;
    const std::string command = std::string(WAKEFIRE_BINARY) + " " + arguments + " < " + inputFile + " 2>&1";
    Result result{0, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove(inputFile);
    return result;
}

class SaveCommand : public ::testing::Test {
protected:
    void SetUp() override {
        file = (std::filesystem::temp_directory_path() / ("wakefire-save-" + std::to_string(::getpid()) + ".quirn"))
                   .string();
    }
    void TearDown() override { std::filesystem::remove(file); }
    std::string file;
};

TEST_F(SaveCommand, APlayerFileWrittenThenShownKeepsEveryField) {
    const std::string json = R"({"level":"TransitionSceneCube","resource":1500.25,"playCounter":12,)"
                             R"("progressStartLevel":1,"progressEndLevel":1,"monsterIndex":2,"prices":[]})";
    ASSERT_EQ(run("save write " + file, json).exitCode, 0);
    const Result shown = run("save show " + file);
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    for (const char* fragment : {"\"level\":\"TransitionSceneCube\"", "\"resource\":1500.25", "\"playCounter\":12",
                                 "\"monsterIndex\":2", "\"prices\":[]"})
        EXPECT_NE(shown.output.find(fragment), std::string::npos) << fragment << " in " << shown.output;
}

TEST_F(SaveCommand, AGridFileKeepsItsPairsInOrder) {
    ASSERT_EQ(run("save write " + file, R"({"currentGrid":[[5,6],[1,2]]})").exitCode, 0);
    const Result shown = run("save show " + file);
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_NE(shown.output.find("[[5,6],[1,2]]"), std::string::npos) << shown.output;
}

TEST_F(SaveCommand, BadInputGivesOneLineAndAFailure) {
    std::ofstream(file) << "not a save file at all";
    const Result shown = run("save show " + file);
    EXPECT_NE(shown.exitCode, 0);
    EXPECT_EQ(std::count(shown.output.begin(), shown.output.end(), '\n'), 1) << shown.output;

    const Result written = run("save write " + file, "{\"level\": 5}");
    EXPECT_NE(written.exitCode, 0);
    EXPECT_EQ(run("save show /nonexistent/file").exitCode, 1);
}

} // namespace
