/*
 * Runs Resources against real files in a temporary content root and checks which file a name
 * resolves to, and which names are turned away. loadText looks under the resources subfolder and
 * tries extensions, while loadContentFile takes an exact path under the root itself. A missing
 * file gives nullopt quietly, whereas a refused path gives nullopt and logs an error; the tests
 * use LogCapture to tell the two apart. The root is shared by the whole process, so each test that
 * sets it also puts it back.
 */
#include "engine/storage/Resources.h"

#include "StorageTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::Resources;
using storage_test::ScopedEnvironment;
using storage_test::TempFolder;

namespace {

using storage_test::writeFile;

// Points Resources at a temporary content folder for one test.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::setContentRoot(content.path()); }
    // An empty path returns Resources to its default root, so later tests do not look into this
    // test's folder. TearDown runs before the fixture's members are destroyed.
    void TearDown() override { Resources::setContentRoot({}); }
    TempFolder content;
};

} // namespace

TEST_F(ResourcesTest, LoadTextTriesThePathThenJsonThenTxt) {
    writeFile(content / "resources/Monsters/Dragon.json", R"({"voxelData":[]})");
    writeFile(content / "resources/Texts/NamesList.txt", "Ann\nBo\n");
    writeFile(content / "resources/Exact.bytes", "exact");
    EXPECT_EQ(Resources::loadText("Monsters/Dragon"), R"({"voxelData":[]})");
    EXPECT_EQ(Resources::loadText("Monsters/Dragon.json"), R"({"voxelData":[]})");
    EXPECT_EQ(Resources::loadText("Texts/NamesList"), "Ann\nBo\n");
    EXPECT_EQ(Resources::loadText("Exact.bytes"), "exact");
}

TEST_F(ResourcesTest, JsonWinsOverTxtAndAFolderIsNotAResource) {
    writeFile(content / "resources/Both.json", "json");
    writeFile(content / "resources/Both.txt", "txt");
    // A folder with the exact name requested sits beside the .json file. The first candidate path
    // therefore exists but is not a file, and the lookup has to go on to the extensions.
    std::filesystem::create_directories(content / "resources/Monsters/Dragon");
    writeFile(content / "resources/Monsters/Dragon.json", "dragon");
    EXPECT_EQ(Resources::loadText("Both"), "json");
    EXPECT_EQ(Resources::loadText("Monsters/Dragon"), "dragon");
}

TEST_F(ResourcesTest, AMissingResourceIsNullopt) {
    engine::LogCapture capture;
    EXPECT_FALSE(Resources::loadText("Monsters/Nobody").has_value());
    EXPECT_FALSE(Resources::loadContentFile("scenes/none.scene.json").has_value());
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheFolderAreRefused) {
    TempFolder outside;
    writeFile(outside / "secret.json", "secret");
    // Both targets really exist, so if a path below got through, it could return their text
    // instead of failing merely because nothing was there.
    writeFile(content / "secret.json", "one level up from resources");
    // Gives a path that climbs from the resources folder with ".." steps and then descends to the
    // outside file.
    std::filesystem::path relativeToOutside = std::filesystem::relative(outside / "secret", content / "resources");

    // Any ".." step is refused, even in "Monsters/..", which would end inside the folder. The
    // length 23 in the last entry counts 15 characters, the NUL and 7 more, so the text after the
    // NUL is part of the name; a C file call would see just "Monsters/Dragon".
    const std::vector<std::string> refused = {
        "../secret",
        "Monsters/../../secret",
        "..",
        "Monsters/..",
        relativeToOutside.string(),
        (outside / "secret").string(), // absolute
        "/etc/passwd",
        "",
        std::string("Monsters/Dragon\0../../x", 23),
    };
    for (const std::string& path : refused) {
        engine::LogCapture capture;
        EXPECT_FALSE(Resources::loadText(path).has_value()) << path;
        EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "refused")) << path;
        EXPECT_FALSE(Resources::isSafeRelativePath(path)) << path;
    }
    engine::LogCapture capture;
    EXPECT_FALSE(Resources::loadContentFile("../" + (outside / "secret.json").filename().string()).has_value());
    EXPECT_FALSE(Resources::loadContentFile((outside / "secret.json").string()).has_value());
    // One error for each of the two calls shows that they were refused, as a file that is simply
    // missing logs none.
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 2);
}

TEST_F(ResourcesTest, DotsThatAreNotParentStepsAreFine) {
    // Only a path part that is exactly ".." climbs. Names that begin or end with dots are ordinary
    // names, and a single "." step is harmless.
    writeFile(content / "resources/..hidden.txt", "a");
    writeFile(content / "resources/dots.../x.json", "b");
    EXPECT_EQ(Resources::loadText("..hidden"), "a");
    EXPECT_EQ(Resources::loadText("./dots.../x"), "b");
    EXPECT_TRUE(Resources::isSafeRelativePath("Monsters/Dragon"));
    EXPECT_TRUE(Resources::isSafeRelativePath("a/./b"));
}

TEST_F(ResourcesTest, LoadContentFileReadsUnderTheContentRoot) {
    writeFile(content / "config/remote.json", R"({"ads":1})");
    EXPECT_EQ(Resources::loadContentFile("config/remote.json"), R"({"ads":1})");
    EXPECT_FALSE(Resources::loadContentFile("config/remote").has_value()); // no extensions guessed here
}

TEST(Resources, ContentRootDefaultsToTheEnvironmentThenTheSourceFolder) {
    Resources::setContentRoot({});
    {
        ScopedEnvironment environment("WAKEFIRE_CONTENT", "/opt/wakefire/content");
        // Set to empty again with the variable in place, so that the default is worked out from
        // the environment.
        Resources::setContentRoot({});
        EXPECT_EQ(Resources::contentRoot(), std::filesystem::path("/opt/wakefire/content"));
    }
    ScopedEnvironment environment("WAKEFIRE_CONTENT", nullptr);
    Resources::setContentRoot({});
    std::filesystem::path expected = std::filesystem::path(WAKEFIRE_SOURCE_DIR) / "content";
    // Mirrors the last fallback: when the source tree has no content folder, the root is the
    // relative path "content".
    if (!std::filesystem::is_directory(expected)) expected = "content";
    EXPECT_EQ(Resources::contentRoot(), expected);
    Resources::setContentRoot("/somewhere/else");
    EXPECT_EQ(Resources::contentRoot(), std::filesystem::path("/somewhere/else"));
    Resources::setContentRoot({});
}
