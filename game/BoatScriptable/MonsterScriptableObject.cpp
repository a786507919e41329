/*
 * Describes the monster records for the config loader and registers the list as an asset. Once a
 * record is read, the loader from registerConfigAsset calls OnEnable, which copies each text
 * asset's name into its entry, so the names are in place before the asset is handed out.
 */
#include "BoatScriptable/MonsterScriptableObject.h"

#include "BoatScriptable/ConfigAsset.h"
#include "engine/content/Template.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Log.h"

void MonsterScriptableObject::MonsterSceneData::describe(engine::Fields<MonsterSceneData>& f) {
    f.field("loadSceneName", &MonsterSceneData::loadSceneName);
    f.field("voxelLoader", &MonsterSceneData::voxelLoader);
    f.field("fogColor", &MonsterSceneData::fogColor);
    f.field("jsonFile", &MonsterSceneData::jsonFile);
    f.field("started", &MonsterSceneData::started);
    f.field("fileName", &MonsterSceneData::fileName);
}

void MonsterScriptableObject::describe(engine::Fields<MonsterScriptableObject>& f) {
    f.field("monsters", &MonsterScriptableObject::monsters);
}

void MonsterScriptableObject::OnEnable() {
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        MonsterSceneData& monster = monsters[i];
        if (!monster.jsonFile) {
            // One missing text must not stop the names of the entries after it.
            engine::log::warn("Monster {} has no voxel text; its file name stays '{}'", i, monster.fileName);
            continue;
        }
        // Replaces any fileName read from the document; just the entries without a text keep
        // theirs.
        monster.fileName = monster.jsonFile->name();
    }
}

// Static initialisation performs the registration.
static const bool monsterListRegistered = registerConfigAsset<MonsterScriptableObject>();
