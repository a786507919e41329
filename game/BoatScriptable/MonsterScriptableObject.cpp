/*
 * Prepares the shared monster list after loading and hands out its voxel texts. The loader fills
 * the fields through describe and then calls OnEnable, which first checks mark names across the
 * whole list and then stores each text's name in its entry. VoxelText relies on that stored name
 * to load a text again once its pointer has been cleared.
 */
#include "BoatScriptable/MonsterScriptableObject.h"

#include "BoatScriptable/ConfigAsset.h"
#include "engine/content/Template.h"
#include "engine/content/TextAsset.h"
#include "engine/content/ContentError.h"
#include "engine/content/ObjectDescription.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <map>

namespace {

constexpr const char* kMarkType = "MultiplierPosition";
// Where the stock voxel texts are, as the level mapper loads them.
const std::string kTextFolder = "resources/Monsters/";

// Walks the object and its children depth first. The caller passes the same map for every monster,
// so a repeated name is caught within one monster as well as between two.
void collectMarks(const engine::ObjectDescription& object, std::size_t monster,
                  std::map<std::string, std::size_t>& seen) {
    for (const engine::ComponentDescription& component : object.components) {
        if (!component.type || component.type->name() != kMarkType) continue;
        // emplace leaves an existing entry untouched, so on a clash the map still holds the first
        // owner. A name used in monster 0 and again in monster 2 is reported with both indices.
        const auto [at, fresh] = seen.emplace(object.name, monster);
        if (!fresh)
            throw engine::ContentError(fmt::format(
                "monster list: the multiplier mark '{}' of monster {} has the name of one in monster {}; a mark's name "
                "keeps its use in the settings, so every mark needs a name of its own",
                object.name, monster, at->second));
    }
    for (const engine::ObjectDescription& child : object.children) collectMarks(child, monster, seen);
}

} // namespace

void MonsterScriptableObject::MonsterSceneData::describe(engine::Fields<MonsterSceneData>& f) {
    f.field("loadSceneName", &MonsterSceneData::loadSceneName);
    f.field("voxelLoader", &MonsterSceneData::voxelLoader);
    f.field("fogColor", &MonsterSceneData::fogColor);
    f.field("jsonFile", &MonsterSceneData::jsonFile);
    f.field("started", &MonsterSceneData::started);
    f.field("fileName", &MonsterSceneData::fileName);
}

std::shared_ptr<engine::TextAsset> MonsterScriptableObject::MonsterSceneData::VoxelText() {
    // The loaded text is kept in the entry, so later calls return it directly. With neither a text
    // nor a file name the result is null.
    if (!jsonFile && !fileName.empty()) jsonFile = engine::TextAsset::load(kTextFolder + fileName);
    return jsonFile;
}

void MonsterScriptableObject::describe(engine::Fields<MonsterScriptableObject>& f) {
    f.field("monsters", &MonsterScriptableObject::monsters);
}

void MonsterScriptableObject::CheckMarkNames() const {
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < monsters.size(); ++i)
        if (monsters[i].voxelLoader) collectMarks(monsters[i].voxelLoader->root(), i, seen);
}

void MonsterScriptableObject::OnEnable() {
    // Runs before the loop so that a refused list throws before any entry is changed.
    CheckMarkNames();
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        MonsterSceneData& monster = monsters[i];
        if (!monster.jsonFile) {
            // One missing text must not stop the names of the entries after it.
            engine::log::warn("Monster {} has no voxel text; its file name stays '{}'", i, monster.fileName);
            // The file name from the record survives here, so VoxelText can still load by it if it
            // is not empty.
            continue;
        }
        // Replaces whatever file name the record gave.
        monster.fileName = monster.jsonFile->name();
    }
}

static const bool monsterListRegistered = registerConfigAsset<MonsterScriptableObject>();
