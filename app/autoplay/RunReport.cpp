/*
 * Splits a run into levels by watching the scene's name, and lets one list of recorders fill the
 * current level's entry. observeFrame closes and opens levels and then passes the frame on; finish
 * closes a level the run stopped in. write does that first and then replaces the file with all
 * levels as one JSON array.
 */
#include "app/autoplay/RunReport.h"

#include "app/autoplay/report/BoatRecorder.h"
#include "app/autoplay/report/FightRecorder.h"
#include "app/autoplay/report/FinishRecorder.h"
#include "app/autoplay/report/LevelRecorder.h"
#include "app/autoplay/report/MetaRecorder.h"
#include "app/autoplay/report/RaceRecorder.h"
#include "app/autoplay/report/RewardRecorder.h"
#include "app/autoplay/report/RunnerRecorder.h"
#include "app/autoplay/report/ShopRecorder.h"
#include "app/autoplay/report/VideoRecorder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/JsonWriter.h"

#include <algorithm>
#include <utility>

RunReport::RunReport(std::string bot) : bot_(std::move(bot)) {
    recorders_.push_back(std::make_unique<LevelRecorder>());
    recorders_.push_back(std::make_unique<ShopRecorder>());
    recorders_.push_back(std::make_unique<RunnerRecorder>());
    recorders_.push_back(std::make_unique<BoatRecorder>());
    recorders_.push_back(std::make_unique<FinishRecorder>());
    recorders_.push_back(std::make_unique<FightRecorder>());
    recorders_.push_back(std::make_unique<RewardRecorder>());
    recorders_.push_back(std::make_unique<RaceRecorder>());
    recorders_.push_back(std::make_unique<MetaRecorder>());
    recorders_.push_back(std::make_unique<VideoRecorder>());
}

// Defined here because the header only declares Recorder, and deleting through unique_ptr needs
// the full type.
RunReport::~RunReport() = default;

void RunReport::observeFrame(engine::World& world) {
    // The old level ends before a new one begins, both in one frame if need be. beginLevel grows
    // levels_, which may move its entries, so a reference to the previous level must be out of use
    // by then.
    if (inLevel_ && world.activeSceneName() != sceneName_) endLevel(true);
    if (!inLevel_ && LevelRecorder::isLevelScene()) beginLevel(world);
    if (!inLevel_) return;
    // The frame that opens a level is sampled too.
    for (const auto& recorder : recorders_) recorder->observeFrame(world);
}

void RunReport::beginLevel(engine::World& world) {
    levels_.emplace_back();
    inLevel_ = true;
    sceneName_ = world.activeSceneName();
    for (const auto& recorder : recorders_) recorder->beginLevel(levels_.back(), world);
    levels_.back().setFigure("bot", bot_);
}

void RunReport::endLevel(bool sceneLeft) {
    // Makes a second call harmless, as when finish is followed by write.
    if (!inLevel_) return;
    // sceneLeft is true when the scene changed and false when the run stopped inside the level.
    for (const auto& recorder : recorders_) recorder->endLevel(sceneLeft);
    inLevel_ = false;
}

void RunReport::finish() { endLevel(false); }

int RunReport::finishedLevels() const {
    return static_cast<int>(std::count_if(levels_.begin(), levels_.end(), [](const ReportLevel& level) {
        // Outcomes "left" and "running" count as 1.
        return level.column("outcome").asString() != "running";
    }));
}

std::string RunReport::toJson() const {
    engine::JsonWriter out;
    out.beginArray();
    for (const ReportLevel& level : levels_) out.value(level.json());
    out.endArray();
    return out.take();
}

bool RunReport::write(const std::string& path) {
    // Call write after the last observed frame: another observeFrame in a level scene would open a
    // new level.
    finish();
    // Building the text is inside the try as well, so an exception from either step is logged and
    // returned as false.
    try {
        engine::FileSystem::replaceAtomically(path, toJson() + "\n");
        return true;
    } catch (const std::exception& failure) {
        engine::log::error("Run report {}: {}", path, failure.what());
        return false;
    }
}
