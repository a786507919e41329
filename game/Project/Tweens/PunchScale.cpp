/*
 * Bumps the object's scale by punchVector, once or in an endless loop, with the timing and
 * springiness bound from content. Single and looping punches carry separate ids, so rewinding the
 * single ones does not touch the loops.
 */
#include "Project/Tweens/PunchScale.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

void PunchScale::describe(engine::Fields<PunchScale>& f) {
    f.field("punchOnStart", &PunchScale::punchOnStart);
    f.field("punchVector", &PunchScale::punchVector);
    f.field("punchTime", &PunchScale::punchTime);
    f.field("vibrato", &PunchScale::vibrato);
    f.field("elasticity", &PunchScale::elasticity);
    f.method("Punch", &PunchScale::Punch);
    f.method("PunchLoop", &PunchScale::PunchLoop);
}

void PunchScale::onStart() {
    if (punchOnStart) Punch();
}

void PunchScale::Punch() {
    // Rewinding puts every running punch back to its start scale, so bumps never pile up.
    if (_start) engine::tween::rewindById(kSinglePunchId);
    else _start = true;
    // The id must be attached here, because a later Punch finds the running bumps by it.
    engine::tween::punchScale(transform(), punchVector, punchTime, vibrato, elasticity).id(kSinglePunchId);
}

void PunchScale::PunchLoop(bool flag) {
    if (!flag) {
        engine::tween::killById(kLoopingPunchId);
        return;
    }
    engine::tween::punchScale(transform(), punchVector, punchTime, vibrato, elasticity)
        .loops(-1, engine::LoopType::Restart)
        .id(kLoopingPunchId);
    engine::tween::rewindById(kLoopingPunchId);
}

ENGINE_COMPONENT(PunchScale, "PunchScale");
