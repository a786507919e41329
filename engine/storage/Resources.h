#pragma once
// Packaged, read-only content by path: text assets under content/resources/ and other files under content/.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // Default root: $WAKEFIRE_CONTENT if set, else <source dir>/content (the build's WAKEFIRE_SOURCE_DIR),
    // else ./content. A source-dir content folder that does not exist (a moved or installed build) falls
    // back to ./content. An empty path goes back to the default.
    static void setContentRoot(std::filesystem::path root);
    static std::filesystem::path contentRoot();

    // A text asset by its resource path, as the game names them ("Monsters/Kraken", "Texts/NamesList"):
    // content/resources/<path>, else <path>.json, else <path>.txt. nullopt when none exists.
    static std::optional<std::string> loadText(std::string_view resourcePath);

    // Any file under the content root ("scenes/VoxelLoader.scene.json", "config/remote.json").
    static std::optional<std::string> loadContentFile(std::string_view relativePath);

    // True for a relative path with no ".." component and no NUL byte: one that cannot leave its folder.
    // Both loaders refuse (log an error, return nullopt) any other path, since content names reach them.
    static bool isSafeRelativePath(std::string_view path);
};

} // namespace engine
