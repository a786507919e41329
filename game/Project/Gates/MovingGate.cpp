/*
 * Finds a target point, then starts one endless back-and-forth tween towards its x, which runs
 * until StopTween kills it.
 */
#include "Project/Gates/MovingGate.h"

#include "Project/Gates/MovingGatePOS.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(MovingGate, "MovingGate");
ENGINE_COMPONENT(MovingGatePOS, "MovingGatePOS");

void MovingGate::describe(engine::Fields<MovingGate>& f) {
    f.field("movingPos", &MovingGate::movingPos);
    f.field("moveTime", &MovingGate::moveTime);
    f.method("StopTween", &MovingGate::StopTween);
}

void MovingGate::onStart() {
    if (!movingPos) {
        engine::Transform* parent = transform().parent();
        engine::Transform* point = parent ? parent->find("POS") : nullptr;
        if (!point) {
            engine::log::warn("MovingGate '{}' has no target and no sibling named POS", gameObject().name());
            return;
        }
        movingPos = point;
        // The point's own time counts only when the point was found by name; a target set in
        // content goes with this component's moveTime.
        if (auto* pos = point->gameObject().getComponent<MovingGatePOS>()) moveTime = pos->moveTime;
    }
    // The target x is read once, so moving the point later changes nothing. moveTime covers one
    // way: 1.5 s means 3 s there and back.
    moveSequence = engine::tween::moveX(transform(), movingPos->position().x, moveTime)
                       .ease(engine::Ease::Linear)
                       .loops(-1, engine::LoopType::Yoyo);
}

void MovingGate::StopTween() { moveSequence.kill(); }
