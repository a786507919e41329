#pragma once
#include "engine/core/Routine.h"

// The runner hands the boat over to the sniper: the boat coasts the last stretch on a faster clock,
// then stops under the runner's control, and the runner's prices and camera go. The clock is put
// back on every way out, the take-over cut short included.
class SniperTakeOver {
public:
    // The coast at `timeScale` for 1.5 s of game time, the boat stopped, and 0.25 s later the runner's
    // side cleared.
    engine::Routine Run(float timeScale);
    // Back to the normal clock, only when the take-over raised it and has not yet put it back:
    // someone else's time scale is left alone.
    void RestoreTimeScale();

private:
    static void StopTheBoat();
    static void ClearTheRunnersSide();

    bool timeScaleRaised_ = false;
};
