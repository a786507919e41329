// A windowed run given --dt steps the game by it, so the same seed shows the same frames: the bot plays
// on the game's time, and a screenshot can be taken again and compared.
#include "support/MissingPrerequisite.h"
#include "tools/app/WakefireProcess.h"

#include <gtest/gtest.h>

using namespace wakefire_process;

TEST(WindowedRun, TheSameSeedAndStepShowTheSameFrame) {
    const ScratchFolder folder("windowed-dt");
    std::string shots[2];
    for (int i = 0; i < 2; ++i) {
        const std::string shot = folder / ("shot" + std::to_string(i) + ".png");
        // Frame 150: the first level on the screen, its course, the boat and the HUD.
        const RunResult run = runWakefire("--autoplay --seed 3 --dt 0.0166667 --frames 150 --at-frame 150 --screenshot " +
                                          shot + " --data-dir " + (folder / ("data" + std::to_string(i))));
        if (noWindow(run)) WAKEFIRE_MISSING_PREREQUISITE("no GL context on this machine");
        ASSERT_EQ(run.status, 0) << run.output;
        shots[i] = readFile(shot);
        ASSERT_FALSE(shots[i].empty());
    }
    EXPECT_TRUE(shots[0] == shots[1]) << "two runs of the same seed and step differ at frame 150";
}
