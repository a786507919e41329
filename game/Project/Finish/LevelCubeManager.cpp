/*
 * Picks one health table by monster index and hands its numbers to the rows in child order, the
 * first number to the first child.
 */
#include "Project/Finish/LevelCubeManager.h"

#include "Project/Finish/LevelEndCube.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"

#include <algorithm>

ENGINE_COMPONENT(LevelCubeManager, "LevelCubeManager");

void LevelCubeManager::describe(engine::Fields<LevelCubeManager>& f) {
    f.field("rowParent", &LevelCubeManager::rowParent);
    f.field("healths", &LevelCubeManager::healths);
}

void LevelCubeManager::onStart() {
    if (!rowParent || healths.empty()) return;
    // Monsters beyond the table fight behind its last (strongest) entry.
    const int monster = Quirn::Common::GameManager::Instance()->monsterIndex;
    // With 3 tables, monster 5 uses table 2 and a negative index uses table 0.
    const CubeHealth& table = healths[static_cast<std::size_t>(std::clamp(monster, 0, int(healths.size()) - 1))];
    const std::vector<engine::Transform*>& rows = rowParent->transform().children();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Rows past the end of the table keep the health they already have.
        if (r >= table.health.size()) {
            engine::log::warn("LevelCubeManager: row {} has no number for monster {}", r, monster);
            break;
        }
        // SetHealth redraws the label too, so the cube's own onStart may run before or after this.
        for (LevelEndCube* cube : rows[r]->gameObject().getComponentsInChildren<LevelEndCube>())
            cube->SetHealth(table.health[r]);
    }
}
