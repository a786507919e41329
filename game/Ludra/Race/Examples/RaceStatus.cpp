/*
 * Copies a race's standing into plain values that don't refer back to the race; a null race gives
 * the default status, "none".
 */
#include "Ludra/Race/Examples/RaceStatus.h"

#include "Ludra/Race/RaceEvent.h"

namespace Ludra::Race::Examples {

RaceStatus RaceStatus::Of(const RaceEvent* race) {
    RaceStatus status;
    if (race == nullptr) {
        return status;
    }
    status.raceId = race->Id();
    // Finished is tested first, so a finished race is never shown as running or offered.
    // PlaceIndex counts from 0: index 2 becomes place 3.
    status.state = race->Finished() ? (race->Won() ? "won" : "lost") : race->Joined() ? "running" : "offered";
    status.place = race->Joined() ? race->PlaceIndex() + 1 : 0;
    status.progress = race->Player().progression;
    status.goal = race->Player().TotalGoal();
    for (const RaceEventPlayerAI& rival : race->Opponents()) {
        status.rivals.push_back({rival.name, rival.Progression()});
    }
    return status;
}

} // namespace Ludra::Race::Examples
