// `wakefire save show|write` through the real executable.
#include "Quirn/Save/SaveFileReader.h"
#include "Quirn/Save/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the program named by WAKEFIRE_BINARY through the shell and checks the exit code, the output
// and the file that `save write` and `save show` leave or print. run supplies JSON on standard
// input and collects both output streams; the fixture supplies a path in the temp folder that is
// removed after the test. Most tests write a file and show it again, or give bad input and expect
// a single line and a failure. The last test also calls the reader and writer classes directly to
// get the bytes the command should produce.
struct Result {
    int exitCode;
    std::string output;
};

// popen in "r" mode connects only the command's output, so the input goes through a temporary file
// that the shell redirects from. The process id in its name keeps test processes running side by
// side apart.
Result run(const std::string& arguments, const std::string& input = "") {
    const auto folder = std::filesystem::temp_directory_path();
    const std::string inputFile = (folder / ("wakefire-save-in-" + std::to_string(::getpid()))).string();
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the command reads it.
    std::ofstream(inputFile) << input;
    // Standard error is merged in, so the tests can count and search the lines of an error
    // message.
    const std::string command = std::string(WAKEFIRE_BINARY) + " " + arguments + " < " + inputFile + " 2>&1";
    Result result{0, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code itself. A shell that did not exit normally
    // gives -1, which matches neither the 0 nor the 1 the tests look for.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove(inputFile);
    return result;
}

class SaveCommand : public ::testing::Test {
protected:
    // Only picks a name; the file does not exist until a test or the command creates it. Removing
    // a missing file in TearDown is no error.
    void SetUp() override {
        file = (std::filesystem::temp_directory_path() / ("wakefire-save-" + std::to_string(::getpid()) + ".quirn"))
                   .string();
    }
    void TearDown() override { std::filesystem::remove(file); }
    std::string file;
};

TEST_F(SaveCommand, APlayerFileWrittenThenShownKeepsEveryField) {
    // 1500.25 is exact in binary, so it prints the same whether it is held in single or double
    // precision. The empty `prices` must come back as [] and not be dropped.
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
    // The larger key comes first, so a version that sorted the pairs would print [[1,2],[5,6]] and
    // fail.
    ASSERT_EQ(run("save write " + file, R"({"currentGrid":[[5,6],[1,2]]})").exitCode, 0);
    const Result shown = run("save show " + file);
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_NE(shown.output.find("[[5,6],[1,2]]"), std::string::npos) << shown.output;
}

TEST_F(SaveCommand, BadInputGivesOneLineAndAFailure) {
    std::ofstream(file) << "not a save file at all";
    const Result shown = run("save show " + file);
    EXPECT_NE(shown.exitCode, 0);
    // One newline means one message, with no usage text or trace after it.
    EXPECT_EQ(std::count(shown.output.begin(), shown.output.end(), '\n'), 1) << shown.output;

    // The JSON is well formed, but `level` takes a string, so the failure must come from the type
    // of the field.
    const Result written = run("save write " + file, "{\"level\": 5}");
    EXPECT_NE(written.exitCode, 0);
    EXPECT_EQ(run("save show /nonexistent/file").exitCode, 1);
}

// Reads in binary so no byte is translated. A file that cannot be opened gives an empty string,
// the same as an empty file.
std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts newlines, so trailing text without one does not count as a line.
int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(SaveCommand, AHugeFileIsRefusedWithoutBeingRead) {
    std::ofstream(file).put('x');
    std::filesystem::resize_file(file, std::uintmax_t{1} << 40); // sparse; reading it whole would fail
    const Result shown = run("save show " + file);
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_EQ(lines(shown.output), 1) << shown.output;
    // The message must name the limit of 4 MiB, which shows that the size caused the refusal and
    // not the meaningless content.
    EXPECT_NE(shown.output.find("larger than 4194304 bytes"), std::string::npos) << shown.output;
}

// Nothing the game would refuse to read is written: one line naming the field, exit 1, no file.
TEST_F(SaveCommand, WriteRefusesWhatTheReaderWouldRefuse) {
    std::string manyPairs = R"({"currentGrid":[)";
    // Key 0 is the only one without a leading comma: the text starts [0,0],[1,0],[2,0] and ends
    // with key 249999.
    for (int key = 0; key < 250000; ++key) manyPairs += (key ? ",[" : "[") + std::to_string(key) + ",0]";
    manyPairs += "]}";
    struct Case {
        std::string json;
        const char* says;
    };
    // Several cases sit one step past a limit. A `pricesCapacity` of 1048577 is refused by the
    // check on the field, while 1048576 passes that check and fails on the size of the whole file.
    // A `level` of 65537 characters is one more than the next test writes successfully.
    const Case cases[] = {
        {R"({"prices":[1],"pricesCapacity":2000000000})", "'pricesCapacity'"},
        {R"({"prices":[1],"pricesCapacity":500000000})", "'pricesCapacity'"},
        {R"({"pricesCapacity":1048577})", "'pricesCapacity'"},
        {R"({"pricesCapacity":1048576})", "more than a save file may hold (4194304)"}, // the array fits, the file does not
        {R"({"level":")" + std::string(65537, 'L') + R"("})", "'level'"},
        {manyPairs, "more than a save file may hold (4194304)"},
        {R"({"currentGrid":[[1,"x"]]})", "'currentGrid' is not a 32-bit integer"},
        {R"({"currentGrid":[[1,2]],"hashSize":-1})", "'hashSize'"},
        {R"({"currentGrid":null,"version":2})", "'version' is given for a null 'currentGrid'"},
        {R"({"level":"a","currentGrid":[]})", "mixes player and grid fields"},
    };
    for (const Case& c : cases) {
        // Clears what an earlier case may have left, so the check for a missing file below speaks
        // for this case alone.
        std::filesystem::remove(file);
        const Result written = run("save write " + file, c.json);
        EXPECT_EQ(written.exitCode, 1) << c.says;
        EXPECT_EQ(lines(written.output), 1) << written.output.substr(0, 300);
        EXPECT_NE(written.output.find(c.says), std::string::npos) << written.output.substr(0, 300);
        EXPECT_FALSE(std::filesystem::exists(file)) << c.says;
    }
}

TEST_F(SaveCommand, WriteAcceptsTheLargestFilesTheReaderReads) {
    // The other side of the limits above: 65536 characters is the longest `level`, and a capacity
    // of 1048436 stays 140 under the field's own limit because at the full 1048576 the file would
    // be too large.
    const std::string largest[] = {R"({"level":null,"pricesCapacity":1048436})",
                                   R"({"level":")" + std::string(65536, 'L') + R"("})"};
    for (const std::string& json : largest) {
        ASSERT_EQ(run("save write " + file, json).exitCode, 0);
        EXPECT_EQ(run("save show " + file).exitCode, 0);
    }
}

// The rename at the end of a write would put the file in place of a link, a pipe or a device node (it
// once replaced /dev/full): anything but a regular file or a free name is refused, one line, exit 1, and
// left as it was, with what a link points at.
TEST_F(SaveCommand, WriteRefusesLinksPipesAndDevices) {
    const std::string json = R"({"level":"TransitionSceneCube","resource":1,"playCounter":2,)"
                             R"("progressStartLevel":1,"progressEndLevel":1,"monsterIndex":0,"prices":[]})";
    // `file` is what the first link points at, and its text is checked again at the end. `other`
    // is the path where the links, pipe and device are made and the one the command is told to
    // write.
    std::ofstream(file) << "pointed at";
    const std::string other = file + ".other";
    struct Case {
        const char* name;
        // Creates the object at the given path and returns false when the system refuses.
        std::function<bool(const std::string&)> make;
    };
    const Case cases[] = {
        {"link to a file", [&](const std::string& at) { return ::symlink(file.c_str(), at.c_str()) == 0; }},
        {"link to /dev/full", [](const std::string& at) { return ::symlink("/dev/full", at.c_str()) == 0; }},
        {"pipe", [](const std::string& at) { return ::mkfifo(at.c_str(), 0600) == 0; }},
        {"device", [](const std::string& at) { return ::mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0; }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(other);
        if (!c.make(other)) {
            // Creating a device node normally needs elevated rights, so that case may be skipped.
            // A link or pipe that cannot be made is a failure of the test.
            EXPECT_STREQ(c.name, "device") << "only a device node may need more rights than the test has";
            continue;
        }
        struct stat before {};
        // lstat describes a link itself; stat would follow it and miss the link being replaced.
        ASSERT_EQ(::lstat(other.c_str(), &before), 0);
        const Result written = run("save write " + other, json);
        EXPECT_EQ(written.exitCode, 1) << c.name;
        EXPECT_EQ(lines(written.output), 1) << c.name << ": " << written.output;
        EXPECT_NE(written.output.find("refusing to replace"), std::string::npos) << written.output;
        struct stat after {};
        ASSERT_EQ(::lstat(other.c_str(), &after), 0) << c.name;
        // The mode includes the file type, so a pipe turned into a regular file shows here. The
        // inode number catches a replacement of the same kind, since a rename would put another
        // inode at this path.
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    }
    std::filesystem::remove(other);
    EXPECT_EQ(bytesOf(file), "pointed at");
    // The same JSON succeeds once the path is free, which shows that the refusals above came from
    // what stood at the path and not from the input.
    EXPECT_EQ(run("save write " + other, json).exitCode, 0) << "a free name is written";
    std::filesystem::remove(other);
}

// Shown and written again, every file the reader accepts gives the bytes our writer gives for its record,
// and a file in the writer's own layout comes back byte for byte.
TEST_F(SaveCommand, ShowThenWriteGivesBackTheSameBytes) {
    // Without the variable, the corpus is looked up from the current folder, which must then be
    // the source root.
    const char* root = std::getenv("WAKEFIRE_SOURCE_DIR");
    const std::filesystem::path corpus = std::filesystem::path(root ? root : ".") / "content/test-data/save/corpus";
    // The reader accepts these files, but they are not laid out as the writer does it. They are
    // held to the canonical bytes only, not to their own.
    const std::vector<std::string> otherLayouts = {"player_other_layout.quirn", "player_reversed.quirn",
                                                   "grid_other_layout.quirn"};
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("root_", 0) == 0) continue; // neither a player nor a grid
        const std::string original = bytesOf(entry.path());
        std::string error;
        const auto content = Quirn::Common::SaveFileReader::read(original, &error);
        ASSERT_TRUE(content) << name << ": " << error;
        // What is not a player is taken to be a grid, and grid() is dereferenced without a check.
        // This relies on the root_ files having been skipped above.
        const std::string canonical = content->player() ? Quirn::Common::SaveFileWriter::writePlayer(*content->player())
                                                        : Quirn::Common::SaveFileWriter::writeGrid(*content->grid());

        const Result shown = run("save show " + entry.path().string());
        ASSERT_EQ(shown.exitCode, 0) << name << ": " << shown.output;
        // The output of show is fed back unchanged as the input of write, so anything printed
        // besides the JSON would become part of that input.
        ASSERT_EQ(run("save write " + file, shown.output).exitCode, 0) << name;
        const std::string rewritten = bytesOf(file);
        // Comparing inside EXPECT_TRUE keeps raw file bytes out of the failure message, which
        // shows the JSON instead.
        EXPECT_TRUE(rewritten == canonical) << name << ": " << shown.output;
        if (std::find(otherLayouts.begin(), otherLayouts.end(), name) == otherLayouts.end()) {
            EXPECT_TRUE(rewritten == original) << name << ": " << shown.output;
        }
        ++compared;
    }
    // Guards against a corpus folder that is empty or has lost files, where the loop would
    // otherwise pass after comparing little or nothing.
    EXPECT_GE(compared, 10);
}

} // namespace
