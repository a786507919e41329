/*
 * Completes a freshly placed course: it adds the optional row of cubes, then shifts the course and
 * the boat by the same distance.
 */
#include "LevelEnd/Setup/LevelPrefab.h"

#include "Runner/Boat/PlayerController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"

ENGINE_COMPONENT(LevelPrefab, "LevelPrefab");

void LevelPrefab::describe(engine::Fields<LevelPrefab>& f) {
    f.field("extraLevelOffset", &LevelPrefab::extraLevelOffset);
    f.field("cubes", &LevelPrefab::cubes);
    f.field("cubesPosition", &LevelPrefab::cubesPosition);
}

void LevelPrefab::StartLevelPrefab() {
    if (cubes) {
        // The row becomes a child, so the shift below carries it along: cubesPosition 100 and
        // extraLevelOffset 10 put it 110 ahead of the old root, if that is unscaled and unrotated.
        engine::GameObject& row = engine::instantiate(cubes, &transform());
        row.transform().setLocalPosition({0.0f, 0.0f, cubesPosition});
    }
    const glm::vec3 forward{0.0f, 0.0f, extraLevelOffset};
    transform().setPosition(transform().position() + forward);
    // The boat keeps its place on the course.
    if (PlayerController* boat = PlayerController::Instance())
        boat->transform().setPosition(boat->transform().position() + forward);
}
