// The fight's end comes once: the first stops the reload and reports the level completed, a later
// one (a collapse after the last shot's end, say) does nothing.
#include "../Reward/RewardFixture.h"

#include "LevelEnd/Sniper/SniperFightEnd.h"
#include "LevelEnd/Sniper/SniperReload.h"

#include <fstream>
#include <string>

namespace {

class SniperFightEnding : public RewardFixture {
protected:
    // The level_completed lines the publishing SDK wrote for `level`.
    int completedReports(int level) const {
        std::ifstream in(gameState.folder() / "analytics.jsonl");
        const std::string wanted = R"("level":)" + std::to_string(level);
        int count = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(R"("event":"level_completed")") != std::string::npos && line.find(wanted) != std::string::npos) ++count;
        return count;
    }
    void startReload() { levelManager->startRoutine(reload.Start([] { return false; })); }

    float cooldown = 3.0f;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> secondsLeft;
    SniperReload reload{cooldown, fill, secondsLeft};
    SniperFightEnd end;
};

TEST_F(SniperFightEnding, TheFirstEndStopsTheReloadAndReportsTheLevelALaterOneDoesNothing) {
    playLevel(7);
    startReload();
    frames(1);
    EXPECT_FALSE(end.Over());
    EXPECT_TRUE(end.End(reload));
    EXPECT_TRUE(end.Over());
    EXPECT_FALSE(reload.Reloading()) << "the turn does not wait for a reload after the end";
    EXPECT_EQ(completedReports(7), 1);

    startReload();
    EXPECT_FALSE(end.End(reload));
    EXPECT_TRUE(reload.Reloading()) << "an end that already came leaves the reload alone";
    EXPECT_EQ(completedReports(7), 1) << "the level is reported once";
}

} // namespace
