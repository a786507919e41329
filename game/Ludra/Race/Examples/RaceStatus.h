#pragma once
// Where a race stands, as the run report records it at the end of each level.
#include <string>
#include <vector>

namespace Ludra::Race {
class RaceEvent;
}

namespace Ludra::Race::Examples {

struct RaceStatus {
    struct Rival {
        std::string name;
        int progress = 0;
    };

    std::string raceId;          // empty when there is no race
    std::string state = "none";  // "none", "offered" (not joined), "running", "won" or "lost"
    int place = 0;               // 1 is first; 0 until joined
    int progress = 0;            // the player's
    int goal = 0;
    std::vector<Rival> rivals;   // in seat order

    static RaceStatus Of(const RaceEvent* race);
};

} // namespace Ludra::Race::Examples
