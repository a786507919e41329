#pragma once
// Whole-file access for the data folder: save files, monster documents, analytics.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileSystem {
public:
    static bool exists(const std::filesystem::path& file);

    // The file's bytes (binary, unchanged); nullopt when it is missing, not a regular file or unreadable.
    static std::optional<std::string> readAll(const std::filesystem::path& file);
    // As above, but a file of more than `maxBytes` is not read at all (nor past the limit, should it
    // grow meanwhile): nullopt, with `tooLarge` set when given. Never blocks on a pipe or device.
    static std::optional<std::string> readAll(const std::filesystem::path& file, std::size_t maxBytes,
                                              bool* tooLarge = nullptr);

    // Replaces (or creates) `file` with `bytes` so that a crash at any moment leaves either the old
    // file or the new one, never a mix: the bytes go to a temporary file in the same folder, which is
    // fsync'ed, renamed over the target, and then the folder is fsync'ed so the rename itself is durable.
    // Throws std::runtime_error (message: the path and strerror) when the new file could not be put in
    // place; the old file is then untouched and no temporary file is left behind. Only a regular file
    // or a missing path is replaced: a symbolic link, folder, pipe or device there is refused (thrown).
    // Temporaries of `file` that an interrupted replace left behind (their process is gone) are
    // removed first.
    static void replaceAtomically(const std::filesystem::path& file, std::string_view bytes);

    // Removes a file (not a folder). True when a file was removed; false when there was none or
    // removing failed (that is logged as an error).
    static bool remove(const std::filesystem::path& file);
};

} // namespace engine
