/*
 * Works on the path text alone and never touches the disk. The other methods compare character by
 * character, so they expect paths in the form normalise() gives.
 */
#include "tools/includecheck/TreePath.h"

namespace includecheck {

std::optional<std::string> TreePath::normalise(const std::filesystem::path& path) {
    if (path.has_root_path()) return std::nullopt;
    std::string text = path.lexically_normal().generic_string();
    // After normalising, parts that climb out can only stand at the front; a name such as `..a` is
    // still accepted.
    if (text == ".." || text.starts_with("../")) return std::nullopt;
    if (text == ".") return std::string();
    if (text.ends_with('/')) text.pop_back();
    return text;
}

bool TreePath::isWithin(std::string_view path, std::string_view folder) {
    if (folder.empty()) return true;
    if (!path.starts_with(folder)) return false;
    return path.size() == folder.size() || path[folder.size()] == '/';
}

std::string TreePath::folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string TreePath::below(std::string_view path, std::string_view folder) {
    if (folder.empty()) return std::string(path);
    // The 1 skips the slash. When path equals folder, min keeps the start within range and the
    // result is "".
    return std::string(path.substr(std::min(path.size(), folder.size() + 1)));
}

} // namespace includecheck
