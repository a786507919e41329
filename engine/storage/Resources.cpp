/*
 * Locates content files under one process-wide root and reads them whole. Both loaders check the
 * relative path before joining it to contentRoot(), then read only a regular file through
 * FileSystem; a refused path or a file not found is logged and gives nullopt. The root is settled
 * on first use and shared by later calls until setContentRoot changes it.
 */
#include "engine/storage/Resources.h"

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

// A function-local static is built on the first call, so it also works while other files' statics
// are still being initialized.
std::optional<std::filesystem::path>& chosenRoot() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::filesystem::path defaultContentRoot() {
    if (const char* fromEnvironment = std::getenv("WAKEFIRE_CONTENT"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
#ifdef WAKEFIRE_SOURCE_DIR
    std::filesystem::path fromSource = std::filesystem::path(WAKEFIRE_SOURCE_DIR) / "content";
    std::error_code error;
    if (std::filesystem::is_directory(fromSource, error)) return fromSource;
#endif
    return "content";
}

bool isRegularFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload answers false on a file system error instead of throwing.
    return std::filesystem::is_regular_file(file, error);
}

bool checkPath(std::string_view path, std::string_view caller) {
    if (Resources::isSafeRelativePath(path)) return true;
    log::error("Resources: refused {} path '{}': it must be relative and stay inside the content folder", caller, path);
    return false;
}

} // namespace

void Resources::setContentRoot(std::filesystem::path root) {
    if (root.empty()) chosenRoot().reset(); // back to the default, worked out again on next use
    else chosenRoot() = std::move(root);
}

std::filesystem::path Resources::contentRoot() {
    // The default is kept once found, so a later change of the environment variable has no effect
    // until setContentRoot gets an empty path.
    if (!chosenRoot()) chosenRoot() = defaultContentRoot();
    return *chosenRoot();
}

bool Resources::isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    std::filesystem::path asPath(path);
    // On Windows "C:file" is not absolute yet has a root name, and joining such a path can discard
    // the content root.
    if (asPath.is_absolute() || asPath.has_root_name() || asPath.has_root_directory()) return false;
    // Whole components are compared: "a/../b" is refused, "a..b" passes.
    for (const std::filesystem::path& part : asPath)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> Resources::loadText(std::string_view resourcePath) {
    if (!checkPath(resourcePath, "resource")) return std::nullopt;
    std::filesystem::path base = contentRoot() / "resources" / std::filesystem::path(resourcePath);
    for (const char* extension : {"", ".json", ".txt"}) {
        std::filesystem::path candidate = base;
        // Appends to the file name and replaces nothing, so "Texts/a.b" is tried as "a.b",
        // "a.b.json" and "a.b.txt", in that order.
        candidate += extension;
        if (isRegularFile(candidate)) return FileSystem::readAll(candidate);
    }
    log::warn("Resources: no resource '{}' under '{}'", resourcePath, (contentRoot() / "resources").string());
    return std::nullopt;
}

std::optional<std::string> Resources::loadContentFile(std::string_view relativePath) {
    if (!checkPath(relativePath, "content")) return std::nullopt;
    std::filesystem::path file = contentRoot() / std::filesystem::path(relativePath);
    if (!isRegularFile(file)) {
        log::warn("Resources: no content file '{}'", file.string());
        return std::nullopt;
    }
    return FileSystem::readAll(file);
}

} // namespace engine
