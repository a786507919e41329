/*
 * Measures the boat's path frame by frame and notes tier swaps as they are announced. levelBegan
 * resets the running totals, and frameObserved adds to them and rewrites the columns. The swap
 * listener works apart from the frames and writes only figures.
 */
#include "app/autoplay/report/BoatRecorder.h"

#include "Project/Evolution/EvolutionManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <limits>

namespace {

const char* modeName(EvolveMode mode) {
    switch (mode) {
    case EvolveMode::DownUp: return "DownUp";
    case EvolveMode::Dissolve: return "Dissolve";
    default: return "Normal";
    }
}

} // namespace

BoatRecorder::BoatRecorder() {
    record(EvolutionManager::swapStartedEvent, [](ReportLevel& level, int from, int to, EvolveMode mode) {
        // A negative `from` marks the first model, not a swap: -1 to 2 sets start and end to 2 and
        // lists no evolution; a following 2 to 3 moves only the end and lists one.
        const bool firstModel = from < 0;
        if (!level.hasFigure("boatTierStart")) level.setFigure("boatTierStart", firstModel ? to : from);
        level.setFigure("boatTierEnd", to);
        if (!firstModel)
            level.appendFigure("evolutions", engine::JsonValue::object().set("to", to).set("mode", modeName(mode)));
    });
}

void BoatRecorder::levelBegan(ReportLevel& level, engine::World&) {
    distance_ = 0;
    // Infinities let the first sample become both bounds, while the columns start at 0 so that a
    // level without a sample still reports finite numbers.
    minX_ = std::numeric_limits<float>::infinity();
    maxX_ = -std::numeric_limits<float>::infinity();
    hasLastPosition_ = false;
    level.set("boat", "");
    level.set("distance", distance_);
    level.set("minX", 0.0f);
    level.set("maxX", 0.0f);
}

void BoatRecorder::frameObserved(ReportLevel& level, engine::World&) {
    const PlayerController* player = PlayerController::Instance();
    if (!player) return;
    // The model under the boat names it.
    if (player->m_Animator && player->m_Animator->transform().parent()) {
        const std::string& model = player->m_Animator->transform().parent()->gameObject().name();
        if (level.column("boat").asString() != model) level.set("boat", model);
    }
    const glm::vec3 position = player->transform().position();
    // The first sample has no predecessor and adds nothing; otherwise the jump from the previous
    // level's last position would count as sailed.
    if (hasLastPosition_) distance_ += glm::length(position - lastPosition_);
    minX_ = std::min(minX_, position.x);
    maxX_ = std::max(maxX_, position.x);
    lastPosition_ = position;
    hasLastPosition_ = true;
    level.set("distance", distance_);
    level.set("minX", minX_);
    level.set("maxX", maxX_);
}
