/*
 * Turns four of the race controller's events into analytics design events. When the component is
 * created it adds one handler to each event; the handler picks the step text, and Send puts the
 * race's key in front of it. The handlers capture nothing, so they work from the race they are
 * handed.
 */
#include "Ludra/Race/RaceEventAnalytics.h"

#include "Ludra/Race/RaceController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"

#include <fmt/format.h>

namespace Ludra::Race {

void RaceEventAnalytics::describe(engine::Fields<RaceEventAnalytics>& f) {
    f.field("_raceController", &RaceEventAnalytics::_raceController);
}

// The sequence number keeps two runs of the same race id apart.
std::string RaceEventAnalytics::Key(const RaceEvent& race) {
    return fmt::format("{}_{}", race.TotalRacesCompleted(), race.Id());
}

void RaceEventAnalytics::Send(const RaceEvent& race, std::string_view step) {
    engine::Analytics::designEvent(fmt::format("RACE:{}:{}", Key(race), step));
}

void RaceEventAnalytics::onCreate() {
    if (!_raceController) {
        engine::log::error("RaceEventAnalytics on '{}' has no race controller; race steps go unreported",
                           gameObject().name());
        return;
    }
    RaceController& races = *_raceController;
    races.onRaceCreated.add(*this, [](std::shared_ptr<RaceEvent> race) { Send(*race, "CREATED"); });
    races.onRaceJoined.add(*this, [](std::shared_ptr<RaceEvent> race) { Send(*race, "JOIN"); });
    // Once per goal event (a loss reset sends 0).
    races.onCompleteRaceEventGoal.add(*this, [](std::shared_ptr<RaceEvent> race) {
        // Sends the count of points, not a share: 3 points out of 5 end in "PROGRESS:3".
        Send(*race, fmt::format("PROGRESS:{}", race->Player().progression));
    });
    races.onRaceFinished.add(*this, [](std::shared_ptr<RaceEvent> race, bool won) { Send(*race, won ? "WIN" : "LOSE"); });
}

} // namespace Ludra::Race

ENGINE_COMPONENT(Ludra::Race::RaceEventAnalytics, "RaceEventAnalytics");
