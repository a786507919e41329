#pragma once
#include "app/autoplay/report/Recorder.h"

// The level itself: its number, scene, outcome and game time, and when the run was started in it.
// Columns: level, scene, outcome ("running" until the scene changes, then "left"), time.
// Figures: runStartedAt (the level's time when the first touch started the run).
class LevelRecorder : public Recorder {
public:
    LevelRecorder();

    // A level scene is one with a boat; the boot and transition scenes have none.
    static bool isLevelScene();

private:
    void levelBegan(ReportLevel& level, engine::World& world) override;
    void frameObserved(ReportLevel& level, engine::World& world) override;
    void levelEnded(ReportLevel& level, bool sceneLeft) override;

    double startTime_ = 0;
    double time_ = 0; // as of the last frame observed
};
