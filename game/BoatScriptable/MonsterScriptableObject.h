#pragma once
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
class TextAsset;
} // namespace engine

// The monsters in the order they are fought; GameManager::monsterIndex indexes it.
class MonsterScriptableObject : public engine::Asset {
public:
    struct MonsterSceneData {
        std::string loadSceneName;
        std::shared_ptr<engine::Template> voxelLoader;
        engine::Color fogColor{1, 1, 1, 1};
        std::shared_ptr<engine::TextAsset> jsonFile;
        bool started = false;
        std::string fileName;

        static void describe(engine::Fields<MonsterSceneData>& f);
        // The voxel text, loaded again by `fileName` when it was released: the list is one shared asset,
        // so a text released while another monster was fought stays released for the list's next use.
        std::shared_ptr<engine::TextAsset> VoxelText();
    };

    std::vector<MonsterSceneData> monsters;

    static void describe(engine::Fields<MonsterScriptableObject>& f);

    // Runs when the asset is loaded: each entry remembers its voxel text's name so the text can be
    // released and found again later. An entry without a text is skipped with a warning. A list whose
    // set-ups share a multiplier mark's name is refused (ContentError).
    void OnEnable();
    // Throws ContentError naming the first multiplier mark whose name another mark already has.
    void CheckMarkNames() const;
};
