/*
 * Identifies the level and keeps its clock, counted from the world time at which it began.
 * levelBegan fixes that origin, each observed frame refreshes time_, and the run-start listener
 * reports the value the last frame left there.
 */
#include "app/autoplay/report/LevelRecorder.h"

#include "Quirn/State/GameManager.h"
#include "Runner/Boat/InputManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/core/World.h"

LevelRecorder::LevelRecorder() {
    record(InputManager::gameStartedEvent, [this](ReportLevel& level) { level.setFigure("runStartedAt", time_); });
}

bool LevelRecorder::isLevelScene() { return PlayerController::Instance() != nullptr; }

void LevelRecorder::levelBegan(ReportLevel& level, engine::World& world) {
    const auto* game = Quirn::Common::GameManager::instance.get();
    // Without a game manager the level number is reported as 0.
    level.set("level", game ? game->playCounter : 0);
    level.set("scene", world.activeSceneName());
    level.set("outcome", "running");
    startTime_ = world.clock().time;
    time_ = 0;
    level.set("time", time_);
}

void LevelRecorder::frameObserved(ReportLevel& level, engine::World& world) {
    time_ = world.clock().time - startTime_;
    level.set("time", time_);
}

void LevelRecorder::levelEnded(ReportLevel& level, bool sceneLeft) {
    // When the run ends inside the scene, the outcome stays "running".
    if (sceneLeft) level.set("outcome", "left");
}
