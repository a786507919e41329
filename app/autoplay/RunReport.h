#pragma once
#include "engine/core/Event.h"
#include "engine/storage/JsonValue.h"

#include <glm/glm.hpp>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {
class World;
}

// What one autoplay (or scripted) run did, level by level, written as a JSON array with one object
// per level:
//   [{"level":1,"scene":"VoxelLoaderNewRunnerTutorial","outcome":"left","coins":120,"coinsTotal":120,
//     "coinsCredited":120,"runMoney":0,"boat":"SpeedboatModel","chunksBroken":0,"shots":0,"time":41.2,
//     "distance":287.5,"minX":-3.1,"maxX":3.3,"figures":{...}}, ...]
// The report listens to the game's own static events (coins credited, gate money, the start of the
// run, ...) for as long as it lives, so a figure a feature announces reaches the report without the
// game knowing about it; observeFrame() only follows the scene and samples the boat's path.
class RunReport {
public:
    struct Level {
        int level = 0;
        std::string scene;
        std::string outcome = "running"; // "left" once the scene changed, unless an event said more
        float coins = 0;                 // balance change over the level (credits minus spending)
        float coinsTotal = 0;            // the balance when the level ended
        float coinsCredited = 0;         // sum of coin credits announced during the level
        float runMoney = 0;
        std::string boat;
        int chunksBroken = 0;
        int shots = 0;
        double time = 0;     // seconds of game time spent in the level
        double distance = 0; // boat path length
        float minX = std::numeric_limits<float>::infinity();
        float maxX = -std::numeric_limits<float>::infinity();
        // Feature figures by name, in the order they first arrived (gate values, purchases, ...).
        engine::JsonValue figures = engine::JsonValue::object();
    };

    RunReport();
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // Once per frame, after World::frame: notices a new level scene and samples the boat.
    void observeFrame(engine::World& world);
    // Ends the level in progress (at the end of the run).
    void finish();
    // False (with the reason logged) when the file cannot be written.
    bool write(const std::string& path);

    const std::vector<Level>& levels() const { return levels_; }
    std::string toJson() const;

private:
    template <class Event, class Handler> void listen(Event& event, Handler handler);
    void listenToTheGame();
    void listenToTheRunner();
    void listenToTheMonster();
    void listenToTheFinishAndTheFight();
    void listenToTheFightsEnd();
    void countFigure(std::string_view name);
    // The level in progress, or nullptr between levels (events outside a level are not counted).
    Level* current();
    void beginLevel(engine::World& world);
    void endLevel();
    void sampleBoat();
    float coinBalance() const;

    std::vector<Level> levels_;
    std::vector<std::function<void()>> unsubscribers_;
    bool inLevel_ = false;
    std::string sceneName_;
    double levelStartTime_ = 0;
    double lastTime_ = 0;
    float coinsAtStart_ = 0;
    bool hasLastPosition_ = false;
    glm::vec3 lastPosition_{0.0f};
};
