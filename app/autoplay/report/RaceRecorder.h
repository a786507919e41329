#pragma once
#include "app/autoplay/report/Recorder.h"

// The race event.
// Figures: race (the race's last status in the level: {id, state, place, progress, goal,
// rivals [{name, progress}]}), raceRewardsClaimed [amount].
class RaceRecorder : public Recorder {
public:
    RaceRecorder();
};
