/*
 * Puts the runner course into the level scene and takes it out again when shooting starts. On
 * start it either adopts the scene's own course or creates the chosen one, shifts it and announces
 * it; the shooting event later leads to its removal.
 */
#include "LevelEnd/Setup/LevelInitiate.h"

#include "LevelEnd/Setup/LevelPrefab.h"
#include "LevelEnd/Setup/StartShooting.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(LevelInitiate, "LevelInitiate");

void LevelInitiate::describe(engine::Fields<LevelInitiate>& f) {
    f.field("levelZOffset", &LevelInitiate::levelZOffset);
    f.field("placedLevel", &LevelInitiate::placedLevel);
    f.method("DisableLevel", &LevelInitiate::DisableLevel);
}

void LevelInitiate::onStart() {
    StartShooting::startShootingEvent.add(this, &LevelInitiate::DisableLevel);
    if (placedLevel) {
        _level = placedLevel;
        levelInitiatedEvent.raise();
        return;
    }
    const auto& course = Quirn::Common::GameManager::Instance()->levelPrefab;
    if (!course) {
        engine::log::error("LevelInitiate: no course was chosen for this level");
        return;
    }
    engine::GameObject& level = engine::instantiate(course);
    // The offset is subtracted: a template at z 5 with levelZOffset 20 ends at z -15.
    level.transform().setPosition(level.transform().position() - glm::vec3(0, 0, 1) * levelZOffset);
    _level = level;
    // StartLevelPrefab runs after the offset, so its own shift adds to it, and before the event,
    // so listeners find the course in place.
    if (auto* prefab = level.getComponent<LevelPrefab>()) prefab->StartLevelPrefab();
    levelInitiatedEvent.raise();
}

void LevelInitiate::DisableLevel() {
    if (!_level) return;
    _level->setActive(false);
    engine::destroy(*_level);
}
