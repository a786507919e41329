#pragma once
#include "engine/core/World.h"

#include <string>
#include <string_view>

namespace contenttest {

struct BuildResult {
    bool ok;
    std::string message;
};

// Builds scene text into the world as a scene load would (inside an activation batch).
BuildResult buildSceneText(engine::World& world, std::string_view text, const std::string& file = "content/scenes/Bad.scene.json");

} // namespace contenttest
