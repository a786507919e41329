#pragma once
#include <glm/glm.hpp>

#include <limits>
#include <string>
#include <vector>

namespace engine {
class World;
}

// What one autoplay (or scripted) run did, level by level, written as a JSON array with one object
// per level:
//   [{"level":1,"scene":"VoxelLoaderNewRunnerTutorial","outcome":"left","coins":120,"coinsTotal":120,
//     "runMoney":0,"boat":"","chunksBroken":0,"shots":0,"time":41.2,"distance":287.5,"minX":-3.1,
//     "maxX":3.3}, ...]
// observeFrame() follows the level scenes and the boat by itself; the fight and the run money report
// through the setters.
class RunReport {
public:
    struct Level {
        int level = 0;
        std::string scene;
        std::string outcome = "running"; // "left" once the scene changed, or what the game set
        float coins = 0;                 // earned in this level
        float coinsTotal = 0;            // the balance when the level ended
        float runMoney = 0;
        std::string boat;
        int chunksBroken = 0;
        int shots = 0;
        double time = 0;     // seconds of game time spent in the level
        double distance = 0; // boat path length
        float minX = std::numeric_limits<float>::infinity();
        float maxX = -std::numeric_limits<float>::infinity();
    };

    // Once per frame, after World::frame: notices a new level scene and samples the boat.
    void observeFrame(engine::World& world);
    // Ends the level in progress (at the end of the run).
    void finish();
    void write(const std::string& path);

    // For the parts of the game that know these; they apply to the level in progress.
    void setOutcome(std::string outcome);
    void setRunMoney(float money);
    void setBoat(std::string boat);
    void countShot();
    void countChunksBroken(int chunks);

    const std::vector<Level>& levels() const { return levels_; }
    std::string toJson() const;

private:
    void beginLevel(engine::World& world);
    void endLevel();
    void sampleBoat();
    float coinBalance() const;

    std::vector<Level> levels_;
    bool inLevel_ = false;
    std::string sceneName_;
    double levelStartTime_ = 0;
    double lastTime_ = 0;
    float coinsAtStart_ = 0;
    bool hasLastPosition_ = false;
    bool boatReported_ = false;
    glm::vec3 lastPosition_{0.0f};
};
