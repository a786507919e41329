#pragma once
// The persistent data folder: settings.db, save files, analytics and screenshots live here.
#include <filesystem>

namespace engine {

class DataFolder {
public:
    // $XDG_DATA_HOME/wakefire, else $HOME/.local/share/wakefire (else ./wakefire-data when neither is set).
    static std::filesystem::path defaultPath();

    // Chooses the folder (--data-dir, a test's temporary folder). It is created on the next path() call.
    // SettingsStore::instance() notices the change and reopens on the new folder.
    static void set(std::filesystem::path folder);

    // The folder in use, absolute and without a trailing slash, so callers may write
    // `DataFolder::path().string() + "/manager.quirn"`. Created on first use; the default when never set.
    static const std::filesystem::path& path();
};

} // namespace engine
