/*
 * Gathers what the frames of a run cost and writes it as one JSON object. observeFrame puts a
 * frame's figures into the whole-run phase and, during a fight, into the fight phase as well, then
 * updates the list of slowest frames and the current volley. Chunks that break away are counted by
 * a listener on a static event, and noteVolley takes that count once per observed frame. Frame
 * times are stored as raw samples, so means and percentiles are worked out when write builds the
 * JSON.
 */
#include "RunStats.h"

#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/JsonWriter.h"

#include <algorithm>
#include <numeric>

namespace {

// The JSON key shareInFramesOver4ms spells this number out, so the two must change together.
constexpr double kSpikeMilliseconds = 4.0;
constexpr const char* kTitleScene = "Boot";

// Takes a copy because nth_element reorders it. The index is rounded down, with no interpolation:
// for 10 values, 0.5 gives index 4 and 0.99 gives index 8, so p99 can lie below the maximum. An
// empty list gives 0.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

} // namespace

RunStats::RunStats() {
    engine::World::measureFrameCpu(true);
    chunkListener_ = Chunk::chunkActivatedStatic.add([this](glm::vec3, int) { ++chunksThisFrame_; });
}

RunStats::~RunStats() {
    // The listener captured this object's address, and the static event outlives the object, so it
    // has to be taken off here.
    Chunk::chunkActivatedStatic.remove(chunkListener_);
    engine::World::measureFrameCpu(false);
}

bool RunStats::fighting(const engine::World& world) {
    // A scene without a sniper (the transition's) is searched again only now and then: the search
    // visits every object, and it would count in the very frame times being measured.
    if (!sniper_ && world.clock().frameCount >= searchAgainAt_) {
        sniper_ = engine::findObjectOfType<SniperController>();
        // After a search at frame 100 that found no sniper, the next one waits until frame 115.
        searchAgainAt_ = world.clock().frameCount + kFramesBetweenSearches;
    }
    return sniper_ && sniper_->State() != SniperStates::Idle;
}

void RunStats::observeFrame(const engine::World& world, double frameSeconds, double gameSeconds) {
    // Asked once per frame, so that the fight's figures and the slow frame's mark agree.
    const bool fight = fighting(world);
    add(all_, world, frameSeconds, gameSeconds);
    if (fight) add(fight_, world, frameSeconds, gameSeconds);
    noteIfSlowest(world, frameSeconds * 1000.0, fight);
    noteVolley(frameSeconds * 1000.0);
    // The frame that first ends in the boot scene draws its title card: the later ones count.
    if (world.activeSceneName() == kTitleScene) titleShown_ = true;
}

void RunStats::noteVolley(double milliseconds) {
    const int broken = chunksThisFrame_;
    // Cleared before the early return too, or single chunks from separate frames would add up to a
    // false volley.
    chunksThisFrame_ = 0;
    if (volleyFramesLeft_ == 0 && broken < kVolleyChunks) return;
    // The frame that opens a volley is the first of its three. Frames with 6, 2 and 0 chunks
    // taking 5, 9 and 4 ms make one volley of 8 chunks and 9 ms; a new burst inside those frames
    // joins it rather than opening another.
    if (volleyFramesLeft_ == 0) {
        volleyFramesLeft_ = kVolleyFrames;
        volleyChunks_ = 0;
        volleyMilliseconds_ = 0;
    }
    volleyChunks_ += broken;
    volleyMilliseconds_ = std::max(volleyMilliseconds_, milliseconds);
    if (--volleyFramesLeft_ == 0) volleys_.push_back({volleyChunks_, volleyMilliseconds_});
}

void RunStats::writeVolleys(engine::JsonWriter& out, int leastChunks) const {
    std::vector<double> ms;
    int mostChunks = 0;
    for (const Volley& volley : volleys_) {
        if (volley.chunks < leastChunks) continue;
        ms.push_back(volley.milliseconds);
        // The largest volley need not be the one with the longest frame, so this and the max below
        // may come from different volleys.
        mostChunks = std::max(mostChunks, volley.chunks);
    }
    out.beginObject();
    out.key("count").value(static_cast<std::int64_t>(ms.size()));
    out.key("mostChunks").value(static_cast<std::int64_t>(mostChunks));
    out.key("longestFrameMs").beginObject();
    out.key("mean").value(ms.empty() ? 0.0 : std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size()));
    out.key("p50").value(percentile(ms, 0.5));
    out.key("max").value(ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
    out.endObject();
    out.endObject();
}

void RunStats::noteIfSlowest(const engine::World& world, double milliseconds, bool fighting) {
    // Once the list is full, a frame must be strictly slower than its last entry to get in; on a
    // tie the earlier frame stays.
    if (slowest_.size() == kSlowestKept && milliseconds <= slowest_.back().milliseconds) return;
    const SlowFrame frame{milliseconds, world.clock().frameCpuSeconds * 1000.0, world.clock().frameCount,
                          world.activeSceneName(), fighting};
    // The list runs from slowest to fastest, so this finds the first entry below the new time: 7
    // ms goes into 9, 7, 5 after the existing 7.
    const auto at = std::upper_bound(slowest_.begin(), slowest_.end(), milliseconds,
                                     [](double ms, const SlowFrame& each) { return ms > each.milliseconds; });
    slowest_.insert(at, frame);
    if (slowest_.size() > kSlowestKept) slowest_.pop_back();
}

void RunStats::writeSlowest(engine::JsonWriter& out) const {
    out.beginArray();
    for (const SlowFrame& frame : slowest_) {
        out.beginObject();
        out.key("ms").value(frame.milliseconds);
        out.key("cpuMs").value(frame.cpuMilliseconds);
        out.key("frame").value(static_cast<std::int64_t>(frame.frame));
        out.key("scene").value(frame.scene);
        out.key("fighting").value(frame.fighting);
        out.endObject();
    }
    out.endArray();
}

void RunStats::add(Phase& phase, const engine::World& world, double frameSeconds, double gameSeconds) const {
    phase.frameMilliseconds.push_back(frameSeconds * 1000.0);
    const double cpuMilliseconds = world.clock().frameCpuSeconds * 1000.0;
    phase.frameCpuMilliseconds.push_back(cpuMilliseconds);
    // Loading frames before the title still enter the samples and the mean; they are just not
    // counted as misses.
    if (titleShown_ && cpuMilliseconds > kFrameCpuGoalMilliseconds) ++phase.framesOverCpuGoal;
    phase.gameSeconds += gameSeconds;
    const auto* renderer = world.system<engine::RenderSystem>();
    // The times above are recorded first because a run without a GPU has them too; its drawnFrames
    // stays 0, and writePhase then leaves out the drawing figures.
    if (!renderer || !renderer->hasGpu()) return;
    const engine::RenderStats& drawn = renderer->stats();
    ++phase.drawnFrames;
    phase.drawCalls += drawn.drawCalls;
    phase.mostDrawCalls = std::max(phase.mostDrawCalls, drawn.drawCalls);
    phase.mostTriangles = std::max(phase.mostTriangles, drawn.triangles);
}

void RunStats::writeSpread(engine::JsonWriter& out, const std::vector<double>& ms) {
    const double total = std::accumulate(ms.begin(), ms.end(), 0.0);
    out.beginObject();
    out.key("mean").value(ms.empty() ? 0.0 : total / static_cast<double>(ms.size()));
    out.key("p50").value(percentile(ms, 0.5));
    out.key("p99").value(percentile(ms, 0.99));
    out.key("max").value(ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
    out.endObject();
}

void RunStats::writePhase(engine::JsonWriter& out, const Phase& phase) {
    const auto& ms = phase.frameMilliseconds;
    const double total = std::accumulate(ms.begin(), ms.end(), 0.0);
    out.beginObject();
    out.key("frames").value(ms.size());
    out.key("gameSeconds").value(phase.gameSeconds);
    // The key is left open here, and writeSpread supplies the object that is its value.
    out.key("frameMs");
    writeSpread(out, ms);
    // CPU time of the game's thread: what the frame cost, whatever else the machine was doing.
    out.key("frameCpuMs");
    writeSpread(out, phase.frameCpuMilliseconds);
    out.key("frameCpuGoalMs").value(kFrameCpuGoalMilliseconds);
    out.key("framesOverCpuGoal").value(phase.framesOverCpuGoal);
    // How much of the time went into frames that would drop a 60 Hz frame on a phone's budget.
    const double spikes = std::accumulate(ms.begin(), ms.end(), 0.0, [](double sum, double each) {
        return each > kSpikeMilliseconds ? sum + each : sum;
    });
    // Weighted by time, not by number of frames: 2, 3, 5 and 10 ms give 15 of 20 ms, a share of
    // 0.75, though half of the frames are over the limit.
    out.key("shareInFramesOver4ms").value(total > 0 ? spikes / total : 0.0);
    if (phase.drawnFrames > 0) {
        out.key("drawCalls").beginObject();
        out.key("mean").value(static_cast<double>(phase.drawCalls) / static_cast<double>(phase.drawnFrames));
        out.key("max").value(phase.mostDrawCalls);
        out.key("goalMax").value(kDrawCallGoal);
        out.endObject();
        out.key("mostTriangles").value(phase.mostTriangles);
    }
    out.endObject();
}

std::string RunStats::toJson() const {
    // Runs from the construction of this object, so time spent between frames counts as well.
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    engine::JsonWriter out;
    out.beginObject();
    out.key("wallSeconds").value(wallSeconds);
    out.key("gameSeconds").value(all_.gameSeconds);
    // 600 game seconds played in 2 wall seconds give 300.
    out.key("timesRealTime").value(wallSeconds > 0 ? all_.gameSeconds / wallSeconds : 0.0);
    out.key("timesRealTimeGoal").value(kTimesRealTimeGoal);
    out.key("run");
    writePhase(out, all_);
    out.key("fight");
    writePhase(out, fight_);
    out.key("volleys");
    writeVolleys(out, kVolleyChunks);
    out.key("volleysOf30ChunksOrMore");
    writeVolleys(out, kBigVolleyChunks);
    out.key("slowestFrames");
    writeSlowest(out);
    out.endObject();
    return out.take();
}

bool RunStats::write(const std::string& path) const {
    try {
        // Building the JSON is inside the try as well, so a standard exception from either step is
        // logged and turned into false.
        engine::FileSystem::replaceAtomically(path, toJson() + "\n");
        return true;
    } catch (const std::exception& failure) {
        engine::log::error("Run stats {}: {}", path, failure.what());
        return false;
    }
}
