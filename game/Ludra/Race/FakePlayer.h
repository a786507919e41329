#pragma once
#include <string>

namespace Ludra::Race {

// A drawn opponent identity before it becomes a participant.
struct FakePlayer {
    int Country = 0; // index into FakePlayersData::Countries
    std::string Name;
};

} // namespace Ludra::Race
