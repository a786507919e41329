/*
 * Turns race events into figures without state of its own: each status replaces the one before,
 * while claimed rewards pile up in a list, so claims of 50 and 20 give [50, 20].
 */
#include "app/autoplay/report/RaceRecorder.h"

#include "Ludra/Race/Examples/DemoRace.h"

namespace {

using Ludra::Race::Examples::DemoRace;
using Ludra::Race::Examples::RaceStatus;

// The rivals' list is built first, in the status's order, and then moved into the object; with no
// rivals it is empty rather than absent.
engine::JsonValue raceFigure(const RaceStatus& status) {
    engine::JsonValue rivals = engine::JsonValue::array();
    for (const auto& rival : status.rivals)
        rivals.push(engine::JsonValue::object().set("name", rival.name).set("progress", rival.progress));
    return engine::JsonValue::object()
        .set("id", status.raceId)
        .set("state", status.state)
        .set("place", status.place)
        .set("progress", status.progress)
        .set("goal", status.goal)
        .set("rivals", std::move(rivals));
}

} // namespace

RaceRecorder::RaceRecorder() {
    record(DemoRace::raceStatusEvent,
           [](ReportLevel& level, const RaceStatus& status) { level.setFigure("race", raceFigure(status)); });
    record(DemoRace::rewardClaimedEvent,
           [](ReportLevel& level, int amount) { level.appendFigure("raceRewardsClaimed", amount); });
}
