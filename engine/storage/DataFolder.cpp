#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace engine {
namespace {

struct FolderState {
    std::optional<std::filesystem::path> chosen;
    bool checked = false; // created (or tried once: a folder that cannot be made is logged once, not on every call)
};

FolderState& state() {
    static FolderState folder;
    return folder;
}

// Absolute, normalised and with no trailing separator ("/tmp/x/" → "/tmp/x").
std::filesystem::path tidy(std::filesystem::path folder) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (!error) folder = std::move(absolute);
    folder = folder.lexically_normal();
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    return folder;
}

} // namespace

std::filesystem::path DataFolder::defaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG base-directory rules treat a relative XDG_DATA_HOME as invalid: it is ignored.
    if (dataHome && *dataHome && std::filesystem::path(dataHome).is_absolute())
        return tidy(std::filesystem::path(dataHome) / "wakefire");
    const char* home = std::getenv("HOME");
    if (home && *home) return tidy(std::filesystem::path(home) / ".local" / "share" / "wakefire");
    return tidy("wakefire-data");
}

void DataFolder::set(std::filesystem::path folder) {
    FolderState& folderState = state();
    folderState.chosen = tidy(std::move(folder));
    folderState.checked = false;
}

const std::filesystem::path& DataFolder::path() {
    FolderState& folderState = state();
    if (!folderState.chosen) folderState.chosen = defaultPath();
    if (!folderState.checked) {
        folderState.checked = true;
        std::error_code error;
        std::filesystem::create_directories(*folderState.chosen, error);
        if (error) log::error("DataFolder: cannot create '{}': {}", folderState.chosen->string(), error.message());
    }
    return *folderState.chosen;
}

} // namespace engine
