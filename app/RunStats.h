#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class SniperController;

namespace engine {
class JsonWriter;
class World;
} // namespace engine

// What a run cost (--stats FILE): game time against wall time, the time of each frame (the world's
// update and, with a window, its drawing) in wall time and in CPU time of the game's thread, and the
// draw calls and triangles of the frames drawn, each beside its goal. The figures are kept for the
// whole run and for the fight's frames (a sniper past its idle state), with the slowest frames named
// by frame number and scene. Frames until the boot's title card is first shown do not count against
// the frame goal (the first scene and the content are loaded then).
class RunStats {
public:
    RunStats();
    ~RunStats();
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;

    // Once per frame, after the world's frame, with the wall seconds that frame took.
    void observeFrame(const engine::World& world, double frameSeconds, double gameSeconds);
    // One JSON object; false (logged) when the file cannot be written.
    bool write(const std::string& path) const;

private:
    struct Phase {
        std::vector<double> frameMilliseconds;
        std::vector<double> frameCpuMilliseconds;
        std::int64_t framesOverCpuGoal = 0; // after the title card
        double gameSeconds = 0;
        std::int64_t drawnFrames = 0;
        std::int64_t drawCalls = 0;
        int mostDrawCalls = 0;
        std::int64_t mostTriangles = 0;
    };
    struct SlowFrame {
        double milliseconds = 0;
        double cpuMilliseconds = 0;
        long frame = 0;
        std::string scene;
        bool fighting = false;
    };
    void noteIfSlowest(const engine::World& world, double milliseconds, bool fighting);
    void noteVolley(double milliseconds);
    void writeVolleys(engine::JsonWriter& out, int leastChunks) const;
    void writeSlowest(engine::JsonWriter& out) const;
    void add(Phase& phase, const engine::World& world, double frameSeconds, double gameSeconds) const;
    static void writeSpread(engine::JsonWriter& out, const std::vector<double>& milliseconds);
    static void writePhase(engine::JsonWriter& out, const Phase& phase);
    std::string toJson() const;
    bool fighting(const engine::World& world);

    static constexpr std::size_t kSlowestKept = 12;
    static constexpr double kFrameCpuGoalMilliseconds = 8.0;
    static constexpr double kTimesRealTimeGoal = 500.0;
    static constexpr int kDrawCallGoal = 150;
    bool titleShown_ = false; // a frame ended with the boot scene (its title card) on screen
    // A volley: a frame in which at least this many chunks broke away at once (a collapse frees one a
    // frame). Its cost is the longest of that frame and the two after it, where the remeshing lands.
    // Those of at least kBigVolleyChunks are also given on their own.
    static constexpr int kVolleyChunks = 5;
    static constexpr int kBigVolleyChunks = 30;
    static constexpr int kVolleyFrames = 3;
    engine::ListenerId chunkListener_{};
    int chunksThisFrame_ = 0;
    int volleyFramesLeft_ = 0;
    int volleyChunks_ = 0;
    double volleyMilliseconds_ = 0;
    struct Volley {
        int chunks;
        double milliseconds;
    };
    std::vector<Volley> volleys_;
    std::vector<SlowFrame> slowest_; // the slowest frames, slowest first, for finding what makes spikes
    Phase all_;
    Phase fight_;
    engine::Ref<SniperController> sniper_; // the scene's, kept so that frames do not search for it
    static constexpr long kFramesBetweenSearches = 15;
    long searchAgainAt_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};
