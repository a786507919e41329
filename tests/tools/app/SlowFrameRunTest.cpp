// Frames longer than the world's longest step (a busy machine's, here --dt 0.5): the world advances a
// third of a second a frame, and the bot, on the same clock, still plays a level to its end. On the wall
// clock its timers ran ahead of the game and it let go of the scope while the zoom was running.
#include "tools/app/WakefireProcess.h"

#include <gtest/gtest.h>

using namespace wakefire_process;

TEST(SlowFrameRun, TheBotPlaysALevelToItsEndOnFramesLongerThanTheWorldsLongestStep) {
    const ScratchFolder folder("slow-frames");
    const RunResult run = runWakefire("--headless --autoplay --dt 0.5 --seed 7 --levels 1 --frames 3000 --data-dir " +
                                      (folder / "data") + " --report " + (folder / "report.json"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(readFile(folder / "report.json").find("\"outcome\":\"left\""), std::string::npos)
        << "level 1 was left within 3000 frames (1000 s of game time)\n"
        << readFile(folder / "report.json");
}
