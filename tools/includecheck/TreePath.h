#pragma once
// Paths inside the source tree, written relative to its root with '/' and no "." or ".." parts;
// the root itself is "".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace includecheck {

class TreePath {
public:
    // `path` made lexically normal, or nothing when it is absolute or climbs out of the root.
    static std::optional<std::string> normalise(const std::filesystem::path& path);
    // Whether `path` is `folder` or lies under it (by whole parts: "engine/corex" is not in "engine/core").
    static bool isWithin(std::string_view path, std::string_view folder);
    // The folder that holds `path` ("" for a file at the root).
    static std::string folderOf(std::string_view path);
    // `path` relative to `folder`, which holds it.
    static std::string below(std::string_view path, std::string_view folder);
};

} // namespace includecheck
