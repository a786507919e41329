#pragma once
// Scenes as documents: content/scenes/<Name>.scene.json (a name may hold a sub-folder: "test/Parented").
// Install with world.setSceneSource(std::make_shared<ContentSceneSource>()).
#include "engine/core/World.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Document;
class ErrorContext;

class ContentSceneSource : public SceneSource {
public:
    // The scenes folder of the content root (looked up on each call, so a changed root is followed).
    ContentSceneSource() = default;
    explicit ContentSceneSource(std::filesystem::path folder) : folder_(std::move(folder)) {}

    bool exists(std::string_view sceneName) const override;
    // Builds the scene under an inactive holder (no component hook runs) and removes it again.
    bool check(World& world, std::string_view sceneName) override;
    std::string location() const override;
    // A wrong document is logged as one error naming file, object and field, and builds nothing.
    bool build(World& world, std::string_view sceneName) override;

    std::filesystem::path fileFor(std::string_view sceneName) const;

private:
    std::filesystem::path folder() const;
    std::string shownName(std::string_view sceneName) const;

    // Reads and parses a scene; a failure is logged.
    std::shared_ptr<Document> parse(std::string_view sceneName, ErrorContext& errors) const;

    std::optional<std::filesystem::path> folder_;
    // The scene check() last passed, parsed, for the build() that follows it.
    std::optional<std::pair<std::string, std::shared_ptr<Document>>> checked_;
};

} // namespace engine
