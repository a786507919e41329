#pragma once
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
class TextAsset;
} // namespace engine

// The monsters in the order they are fought; GameManager::monsterIndex indexes it.
class MonsterScriptableObject {
public:
    struct MonsterSceneData {
        std::string loadSceneName;
        std::shared_ptr<engine::Template> voxelLoader;
        engine::Color fogColor{1, 1, 1, 1};
        std::shared_ptr<engine::TextAsset> jsonFile;
        bool started = false;
        std::string fileName;
    };

    std::vector<MonsterSceneData> monsters;

    // Runs when the asset is loaded: each entry remembers its voxel text's name so the text can be
    // released and found again later. An entry without a text is skipped with a warning.
    void OnEnable();
};
