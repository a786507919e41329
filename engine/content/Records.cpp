/*
 * Turns a content path into parsed JSON, giving nullopt and a reason at the first step that fails.
 */
#include "engine/content/Records.h"

#include "engine/content/AssetRegistry.h"
#include "engine/storage/Resources.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::optional<JsonValue> RecordFile::read(std::string_view contentPath, std::string& shownName, std::string* error) {
    const std::string path = AssetRegistry::normalizePath(contentPath);
    // Set before any check, so callers can name the file in their message even when reading fails.
    shownName = "content/" + path;
    std::error_code missing;
    // The path check comes first, so a rejected path never reaches the file system. The error_code
    // overload makes a failed lookup return false instead of throwing.
    if (!Resources::isSafeRelativePath(path) || !std::filesystem::is_regular_file(Resources::contentRoot() / path, missing)) {
        if (error) *error = "no such file";
        return std::nullopt;
    }
    const auto text = Resources::loadContentFile(path);
    if (!text) {
        if (error) *error = "cannot read the file";
        return std::nullopt;
    }
    std::string syntaxError;
    auto json = JsonReader::parse(*text, &syntaxError);
    // No value and no syntax error means the text held no document.
    if (!json && error) *error = syntaxError.empty() ? "the document is empty" : "not valid JSON: " + syntaxError;
    return json;
}

} // namespace engine
