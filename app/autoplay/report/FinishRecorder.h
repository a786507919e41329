#pragma once
#include "app/autoplay/report/Recorder.h"

// The finish strip at the end of the course and how the runner part ended.
// Figures: cubesDestroyed, runnerEnding ("cleared" when the fight took the boat over, "crashed" when a
// cube stopped it; a crash is also the level's "ending").
class FinishRecorder : public Recorder {
public:
    FinishRecorder();
};
