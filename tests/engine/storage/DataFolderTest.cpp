/*
 * Checks where the data folder lies by default, and how a chosen path is cleaned up, created and
 * reported when it cannot be made. set() only notes the choice and path() makes the folder, so the
 * order of the two calls matters to what is found on disk.
 */
#include "engine/storage/DataFolder.h"

#include "StorageTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::DataFolder;
using storage_test::ScopedEnvironment;
using storage_test::TempFolder;

TEST(DataFolder, DefaultIsUnderXdgDataHome) {
    ScopedEnvironment xdg("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(DataFolder::defaultPath(), std::filesystem::path("/srv/data/wakefire"));
}

TEST(DataFolder, DefaultFallsBackToHomeWhenXdgIsUnsetOrRelative) {
    // A fixed HOME makes the fallback the same whoever runs the tests.
    ScopedEnvironment home("HOME", "/home/player");
    {
        ScopedEnvironment xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DataFolder::defaultPath(), std::filesystem::path("/home/player/.local/share/wakefire"));
    }
    {
        ScopedEnvironment xdg("XDG_DATA_HOME", "relative/folder"); // relative: invalid, ignored
        EXPECT_EQ(DataFolder::defaultPath(), std::filesystem::path("/home/player/.local/share/wakefire"));
    }
}

TEST(DataFolder, SetFolderIsCreatedOnFirstUseWithoutTrailingSlash) {
    TempFolder temp;
    // Two missing levels, so the parent folder has to be created as well.
    std::filesystem::path chosen = temp.path() / "nested" / "data";
    DataFolder::set(chosen.string() + "/");
    EXPECT_FALSE(std::filesystem::exists(chosen)); // not before it is used
    const std::filesystem::path& used = DataFolder::path();
    EXPECT_EQ(used, chosen);
    EXPECT_TRUE(std::filesystem::is_directory(used));
    EXPECT_NE(used.string().back(), '/');
    EXPECT_EQ(DataFolder::path().string() + "/manager.quirn", (chosen / "manager.quirn").string());
}

TEST(DataFolder, RelativeFolderIsMadeAbsolute) {
    TempFolder temp;
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    DataFolder::set("saves/./here");
    std::filesystem::path used = DataFolder::path();
    // Restored only after path() has returned, so the relative path is resolved and created under
    // the temporary folder.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(used.is_absolute());
    // canonical() resolves links in the temporary folder's own path, as the working directory may
    // be reported with them resolved.
    EXPECT_EQ(used, std::filesystem::canonical(temp.path()) / "saves" / "here");
    EXPECT_TRUE(std::filesystem::is_directory(used));
}

TEST(DataFolder, AFolderThatCannotBeMadeIsLoggedOnce) {
    TempFolder temp;
    std::filesystem::path blocker = temp / "file";
    { std::ofstream(blocker) << "x"; }
    engine::LogCapture capture;
    // A regular file stands where the parent folder should be, so creation fails even for root,
    // which permissions would not ensure.
    DataFolder::set(blocker / "data");
    DataFolder::path();
    // The second call must stay quiet: the count below is 1, not 2.
    DataFolder::path();
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.contains("DataFolder: cannot create"));
}
