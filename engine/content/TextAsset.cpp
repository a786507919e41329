/*
 * Loads plain text from content, either through the asset registry or directly by trying a short
 * list of extensions.
 */
#include "engine/content/TextAsset.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/storage/Resources.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::shared_ptr<TextAsset> TextAsset::load(std::string_view path) { return AssetRegistry::load<TextAsset>(path); }

std::shared_ptr<TextAsset> TextAsset::loadFile(const std::string& path) {
    if (!Resources::isSafeRelativePath(path)) throw ContentError("'" + path + "' is not a path inside content/");
    // The first regular file wins: "Monsters/Dragon" finds "Dragon.json" before "Dragon.txt", and
    // the asset is named "Dragon" either way.
    for (const char* extension : {"", ".json", ".txt"}) {
        const std::string candidate = path + extension;
        std::error_code error;
        if (!std::filesystem::is_regular_file(Resources::contentRoot() / candidate, error)) continue;
        auto text = Resources::loadContentFile(candidate);
        // A file that exists but cannot be read ends the search; later extensions are not tried.
        if (!text) break;
        return std::make_shared<TextAsset>(std::filesystem::path(candidate).stem().string(), std::move(*text));
    }
    throw ContentError("no text file 'content/" + path + "'");
}

} // namespace engine
