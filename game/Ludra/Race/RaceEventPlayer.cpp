/*
 * Keeps a participant's goal and counted progress, and reads and writes the members that opponents
 * store too. Progress is added without a cap; only HoldToGoal brings it back into range.
 */
#include "Ludra/Race/RaceEventPlayer.h"

#include "Ludra/Core/LudraJson.h"

#include <fmt/format.h>

#include <algorithm>

namespace Ludra::Race {

RaceEventPlayer::RaceEventPlayer(std::string name, int country, int totalGoal)
    : country(country), name(std::move(name)), _totalGoal(totalGoal) {}

int RaceEventPlayer::Progression() const { return progression; }

float RaceEventPlayer::ProgressionUI() const {
    if (_totalGoal <= 0) {
        return 1.0f;
    }
    // Progress past the goal gives more than 1: 12 of 10 is 1.2.
    return static_cast<float>(Progression()) / static_cast<float>(_totalGoal);
}

// Compares the stored counter, not the virtual Progression. A zero goal counts as won, in line
// with ProgressionUI.
bool RaceEventPlayer::Won() const { return progression >= _totalGoal; }

void RaceEventPlayer::CompleteGoal(int quantity) { progression += quantity; }

void RaceEventPlayer::ResetGoal() { progression = 0; }

std::string RaceEventPlayer::HoldToGoal(int goal) {
    std::string changed;
    // The goal is replaced first and progress is then measured against the new one: a stored 15 of
    // 20 under a goal of 10 becomes 10 of 10. The goal must not be negative, because std::clamp
    // needs its lower bound not above its upper.
    if (_totalGoal != goal) {
        changed += fmt::format("goal {} is the definition's {}; ", _totalGoal, goal);
        _totalGoal = goal;
    }
    if (progression < 0 || progression > goal) {
        const int held = std::clamp(progression, 0, goal);
        changed += fmt::format("progress {} is held to {}; ", progression, held);
        progression = held;
    }
    return changed;
}

void RaceEventPlayer::toJson(engine::JsonWriter& out) const {
    out.beginObject();
    WriteParticipantMembers(out);
    out.endObject();
}

RaceEventPlayer RaceEventPlayer::fromJson(const engine::JsonValue& value) {
    RaceEventPlayer player;
    player.ReadParticipantMembers(value);
    return player;
}

void RaceEventPlayer::WriteParticipantMembers(engine::JsonWriter& out) const {
    out.key("_totalGoal").value(_totalGoal);
    out.key("country").value(country);
    out.key("progression").value(progression);
    out.key("name").value(name);
}

void RaceEventPlayer::ReadParticipantMembers(const engine::JsonValue& value) {
    Core::LudraJson::Read(value, "_totalGoal", _totalGoal);
    Core::LudraJson::Read(value, "country", country);
    Core::LudraJson::Read(value, "progression", progression);
    Core::LudraJson::Read(value, "name", name);
}

} // namespace Ludra::Race
