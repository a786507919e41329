#pragma once
#include "app/autoplay/report/Recorder.h"

// The reward screens after the fight.
// Figures: multiplier, levelMoney, multipliedExtra (the multiplied level reward), endScreen (the
// screen the level was left from).
class RewardRecorder : public Recorder {
public:
    RewardRecorder();
};
