/*
 * Ties the manager's and the resource's members to the names used for them as content fields, and
 * registers both component types.
 */
#include "Quirn/State/GameManager.h"
#include "Quirn/State/Resource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"

namespace Quirn::Common {

// The names are plain strings, so renaming a member leaves its key as it was. State such as
// `_monster`, `_newMonster` and `_pricesCapacity` is not listed.
void GameManager::describe(engine::Fields<GameManager>& f) {
    f.field("ABVariant", &GameManager::ABVariant);
    f.field("firstLevel", &GameManager::firstLevel);
    f.field("currentLevel", &GameManager::currentLevel);
    f.field("monsterCount", &GameManager::monsterCount);
    f.field("levelPrefab", &GameManager::levelPrefab);
    f.field("monsterIndex", &GameManager::monsterIndex);
    f.field("resources", &GameManager::resources);
    f.field("playCounter", &GameManager::playCounter);
    f.field("progressStartLevel", &GameManager::progressStartLevel);
    f.field("progressEndLevel", &GameManager::progressEndLevel);
    f.field("prices", &GameManager::prices);
}

void Resource::describe(engine::Fields<Resource>& f) { f.field("totalAmount", &Resource::totalAmount); }

} // namespace Quirn::Common

// Stands outside the namespace, so the types are fully qualified.
ENGINE_COMPONENT(Quirn::Common::GameManager, "GameManager");
ENGINE_COMPONENT(Quirn::Common::Resource, "Resource");
