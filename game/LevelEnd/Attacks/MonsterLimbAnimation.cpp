/*
 * Drives one limb with an endless back-and-forth tween, by rotation or by position. onEnable
 * records the local pose first, because Rotate and Move build their tween targets from it after a
 * delay. StartAnimation waits half a second and starts the one routine that mode selects; from
 * there the tweens run on without the routines.
 */
#include "LevelEnd/Attacks/MonsterLimbAnimation.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void MonsterLimbAnimation::describe(engine::Fields<MonsterLimbAnimation>& f) {
    f.field("axis", &MonsterLimbAnimation::axis);
    f.field("mode", &MonsterLimbAnimation::mode);
    f.field("duration", &MonsterLimbAnimation::duration);
    f.field("min", &MonsterLimbAnimation::min);
    f.field("max", &MonsterLimbAnimation::max);
}

void MonsterLimbAnimation::onEnable() {
    startingRotation = transform().localEulerAngles();
    startingPosition = transform().localPosition();
    startRoutine(StartAnimation());
}

engine::Routine MonsterLimbAnimation::StartAnimation() {
    co_await engine::wait::seconds(0.5);
    if (mode == Mode::Rotation) startRoutine(Rotate());
    else if (mode == Mode::Position) startRoutine(Move());
}

engine::Routine MonsterLimbAnimation::Rotate() {
    co_await engine::wait::nextFrame();
    const glm::vec3 s = startingRotation;
    glm::vec3 quick, sweep;
    engine::RotateMode rotateMode = engine::RotateMode::Shortest;
    switch (axis) {
    case Axis::X: quick = {max, s.y, s.z}, sweep = {min, s.y, s.z}; break;
    // With max 30 and min -60 the limb first turns to 30 about y, then swings between 30 and -30,
    // since the sweep is relative to where the quick turn ended.
    case Axis::Y: quick = {0, max, 0}, sweep = {0, min, 0}, rotateMode = engine::RotateMode::FastBeyond360; break;
    case Axis::Z: quick = {s.x, s.y, max}, sweep = {s.x, s.y, min}; break;
    }
    engine::Transform& limb = transform();
    const float sweepTime = duration;
    // The sweep starts from onComplete so that its relative offset counts from the max pose. By
    // then this routine has finished, so its locals are captured by value; only the transform,
    // which is no local of the routine, is held by reference.
    engine::tween::localRotate(limb, quick, 0.1f, rotateMode).onComplete([&limb, sweep, sweepTime, rotateMode] {
        engine::tween::localRotate(limb, sweep, sweepTime, rotateMode)
            .relative()
            .loops(-1, engine::LoopType::Yoyo)
            .ease(engine::Ease::Linear);
    });
}

engine::Routine MonsterLimbAnimation::Move() {
    co_await engine::wait::nextFrame();
    const glm::vec3 s = startingPosition;
    glm::vec3 by;
    switch (axis) {
    case Axis::X: by = {min, s.y, s.z}; break;
    // Here min is an offset: 2 carries the limb 2 units up in duration seconds and then back down,
    // again and again.
    case Axis::Y: by = {0, min, 0}; break;
    case Axis::Z: by = {s.x, s.y, min}; break;
    }
    engine::tween::localMove(transform(), by, duration).relative().loops(-1, engine::LoopType::Yoyo).ease(engine::Ease::Linear);
}

ENGINE_COMPONENT(MonsterLimbAnimation, "MonsterLimbAnimation");
