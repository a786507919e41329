/*
 * Holds the level between beginLevel and endLevel; outside that span the null pointer silences
 * frames, repeated ends and event handlers alike.
 */
#include "app/autoplay/report/Recorder.h"

Recorder::~Recorder() = default;

void Recorder::beginLevel(ReportLevel& level, engine::World& world) {
    level_ = &level;
    levelBegan(level, world);
}

void Recorder::observeFrame(engine::World& world) {
    if (level_) frameObserved(*level_, world);
}

void Recorder::endLevel(bool sceneLeft) {
    if (!level_) return;
    levelEnded(*level_, sceneLeft);
    level_ = nullptr;
}
