/*
 * Starts one endless back-and-forth turn whose goal is added to the starting angles, so an enemy
 * placed at any heading rocks from there.
 */
#include "Project/Course/EnemyAnimator.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(EnemyAnimator, "EnemyAnimator");

void EnemyAnimator::describe(engine::Fields<EnemyAnimator>&) {}

void EnemyAnimator::onStart() {
    engine::tween::rotate(transform(), transform().eulerAngles() + glm::vec3(5.0f, 5.0f, 0.0f), 5.0f)
        .loops(-1, engine::LoopType::Yoyo)
        .target(*this);
}
