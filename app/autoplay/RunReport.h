#pragma once
#include "app/autoplay/report/ReportLevel.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

class Recorder;

// What one autoplay (or scripted) run did, level by level, written as a JSON array with one object
// per level:
//   [{"level":1,"scene":"VoxelLoaderNewRunnerTutorial","outcome":"left","coins":120,"coinsTotal":120,
//     "coinsCredited":120,"runMoney":0,"boat":"SpeedboatModel","chunksBroken":0,"shots":0,"time":41.2,
//     "distance":287.5,"minX":-3.1,"maxX":3.3,"figures":{...}}, ...]
// The figures come from one recorder per feature (report/): each listens to its feature's own static
// game events for as long as the report lives, so a figure a feature announces reaches the report
// without the game knowing about it. The report only follows the scene: it starts a level when a level
// scene shows, ends it when the scene changes, and tells the recorders.
class RunReport {
public:
    // `bot`: the autoplay profile that played, written into every level.
    explicit RunReport(std::string bot = "skilled");
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // Once per frame, after World::frame: notices a new level scene and lets the recorders sample it.
    void observeFrame(engine::World& world);
    // Ends the level in progress (at the end of the run).
    void finish();
    // False (with the reason logged) when the file cannot be written.
    bool write(const std::string& path);

    // The levels so far; the last one is still being filled while a level is in progress.
    const std::vector<ReportLevel>& levels() const { return levels_; }
    // Levels that ended because the game moved on (not the one the run ended in).
    int finishedLevels() const;
    std::string toJson() const;

private:
    void beginLevel(engine::World& world);
    void endLevel(bool sceneLeft);

    std::string bot_;
    std::vector<ReportLevel> levels_;
    std::vector<std::unique_ptr<Recorder>> recorders_; // after levels_: they go first, while it is still there
    bool inLevel_ = false;
    std::string sceneName_;
};
