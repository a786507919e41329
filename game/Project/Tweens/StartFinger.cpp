/*
 * Moves the object's local x to maxX over two seconds and back again, endlessly, slowing down at
 * both ends.
 */
#include "Project/Tweens/StartFinger.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

void StartFinger::describe(engine::Fields<StartFinger>& f) { f.field("maxX", &StartFinger::maxX); }

void StartFinger::onStart() {
    engine::tween::localMoveX(transform(), maxX, 2.0f)
        .ease(engine::Ease::InOutSine)
        .loops(-1, engine::LoopType::Yoyo);
}

ENGINE_COMPONENT(StartFinger, "StartFinger");
