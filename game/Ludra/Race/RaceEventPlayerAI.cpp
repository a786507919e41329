/*
 * Simulates an opponent from a random timetable, fixed when it is built, and a share of the
 * player's progress. Progression combines the two with the highest value shown so far and stores
 * the result, so even const reads change the object. The start stamp, timetable, ratio and
 * high-water mark go to JSON, while the link to the race record does not and must be attached
 * again after reading.
 */
#include "Ludra/Race/RaceEventPlayerAI.h"

#include "Ludra/Core/LudraJson.h"
#include "Ludra/Race/RaceStamp.h"
#include "Ludra/Race/RaceEventData.h"
#include "Ludra/Race/RacePersistenceData.h"

#include "engine/core/UtcClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace Ludra::Race {

RaceEventPlayerAI::RaceEventPlayerAI(std::string name, int country, int goal, const RaceEventData& race,
                                     RaceEventAiConfig::AiType difficulty, Core::LudraRandom& rng)
    : RaceEventPlayer(std::move(name), country, goal) {
    StartTime(engine::UtcClock::now());
    // The timetable draws from the generator before the ratio does; swapping the two would change
    // the opponent a given random sequence produces.
    BuildTimetable(goal, race, difficulty, rng);
    _followPlayerRatio = DrawFollowPlayerRatio(difficulty, rng);
}

void RaceEventPlayerAI::BuildTimetable(int goal, const RaceEventData& race, RaceEventAiConfig::AiType difficulty,
                                       Core::LudraRandom& rng) {
    _aiProgressionTable.clear();
    // Leaves the timetable empty and keeps the division by goal below from dividing by zero.
    if (goal <= 0) {
        return;
    }
    const float share = race.RaceEventAiConfig.GetPercentage(difficulty);
    // In 64 bits: the reader bounds the duration, but definitions made in code are not read.
    const auto totalSeconds =
        static_cast<long long>(static_cast<double>(share) * static_cast<double>(race.TimeToCompleteInMinutes) * 60.0);
    // A share of 0.8 of 60 minutes is 2880 seconds; for a goal of 10 the mean gap is 288, and gaps
    // are drawn between 172.8 and 403.2.
    const long long step = totalSeconds / goal;
    // Gaps between points vary from 60 % to 140 % of the mean gap.
    const float low = static_cast<float>(step) * 0.6f;
    const float high = static_cast<float>(step) * 1.4f;
    long long base = 0;
    for (int i = 0; i < goal; ++i) {
        const float entry = rng.Range(low, high) + static_cast<float>(base);
        _aiProgressionTable.push_back(entry);
        // The next gap is added to whole seconds: after an entry of 200.7 the base is 200, and a
        // gap of 300.5 gives 500.5.
        base = static_cast<long long>(entry);
    }
}

float RaceEventPlayerAI::DrawFollowPlayerRatio(RaceEventAiConfig::AiType difficulty, Core::LudraRandom& rng) {
    switch (difficulty) {
    case RaceEventAiConfig::AiType::Hard: return rng.Range(0.9f, 1.0f);
    case RaceEventAiConfig::AiType::Medium: return rng.Range(0.5f, 0.7f);
    case RaceEventAiConfig::AiType::Easy: break;
    }
    // Easy opponents, and a value outside the enum, get the slowest pace. At a ratio of 0.25 the
    // opponent has 2 points when the player has 8.
    return rng.Range(0.1f, 0.3f);
}

int RaceEventPlayerAI::Progression() const {
    // Locking keeps the record alive during the calculation. With no record attached, the player's
    // progress counts as 0 and the clock runs on.
    const auto race = _race.lock();
    auto reference = engine::UtcClock::now();
    int playerProgression = 0;
    if (race) {
        playerProgression = race->Player.progression;
        const auto finish = race->Finished ? race->FinishedTime() : std::nullopt;
        if (finish) {
            // Entries count only when strictly below the elapsed time, so the extra second
            // includes a point due exactly at the finish: an entry of 300 counts when the race
            // ends 300 seconds after the start.
            reference = *finish + std::chrono::seconds(1);
        }
    }
    int timed = 0;
    // Without a readable start the timetable adds nothing, and only the followed share and the
    // earlier mark remain.
    if (const auto elapsed = SecondsSinceStart(reference)) {
        timed = static_cast<int>(std::count_if(_aiProgressionTable.begin(), _aiProgressionTable.end(),
                                               [&](float entry) { return entry < *elapsed; }));
    }
    // In floats until it is bounded: a damaged ratio must not make an undefined conversion.
    float followed = _followPlayerRatio * static_cast<float>(playerProgression);
    // Written as a negation so that NaN, which fails every ordered comparison, also becomes 0.
    if (!(followed > 0.0f)) followed = 0.0f;
    // Half the int maximum is used because the full maximum rounds up as a float to a value that
    // no longer fits an int.
    followed = std::min(followed, static_cast<float>(std::numeric_limits<int>::max() / 2));
    // With a ratio of 0.6, the player at 7, five timed points and an earlier mark of 3, the
    // candidates are 4, 5 and 3, so 5 is shown and kept.
    persistentProgression = std::max({static_cast<int>(followed), timed, persistentProgression});
    if (_totalGoal > 0) persistentProgression = std::min(persistentProgression, _totalGoal);
    return persistentProgression;
}

std::string RaceEventPlayerAI::HoldToGoal(int goal) {
    // The base call sets the new goal and corrects the inherited counter; the shown mark is a
    // separate member and needs its own check.
    std::string changed = RaceEventPlayer::HoldToGoal(goal);
    if (persistentProgression < 0 || persistentProgression > goal) {
        const int held = std::clamp(persistentProgression, 0, goal);
        changed += fmt::format("shown progress {} is held to {}; ", persistentProgression, held);
        persistentProgression = held;
    }
    // The negated range test also catches NaN. A ratio of 0 leaves the opponent to its timetable
    // and its earlier mark.
    if (!(_followPlayerRatio >= 0.0f && _followPlayerRatio <= 1.0f)) {
        changed += fmt::format("pace {} of the player's is none; ", _followPlayerRatio);
        _followPlayerRatio = 0.0f;
    }
    return changed;
}

float RaceEventPlayerAI::ProgressionUI() const {
    if (_totalGoal <= 0) {
        return 1.0f;
    }
    return static_cast<float>(Progression()) / static_cast<float>(_totalGoal);
}

std::optional<std::chrono::sys_seconds> RaceEventPlayerAI::StartTime() const {
    return RaceStamp::Parse(_startTime);
}

void RaceEventPlayerAI::StartTime(std::chrono::sys_seconds moment) { _startTime = RaceStamp::Format(moment); }

float RaceEventPlayerAI::FinalTime() const {
    return _aiProgressionTable.empty() ? 0.0f : _aiProgressionTable.back();
}

float RaceEventPlayerAI::NextUpdateTimeInSeconds() const {
    const int shown = Progression();
    // Also guards the index below, and covers an empty timetable.
    if (shown >= static_cast<int>(_aiProgressionTable.size())) {
        return std::numeric_limits<float>::infinity();
    }
    const double elapsed = SecondsSinceStart(engine::UtcClock::now()).value_or(0.0);
    // Entry i is the time of point i + 1, so the shown count is itself the index of the next
    // point. With 3 shown, entry 3 at 900 and 850 seconds elapsed, 50 are left. An unreadable
    // start counts as 0 elapsed.
    return static_cast<float>(_aiProgressionTable[static_cast<std::size_t>(shown)] - elapsed);
}

bool RaceEventPlayerAI::HasFinished() const {
    const auto elapsed = SecondsSinceStart(engine::UtcClock::now());
    // Looks at the timetable alone: an opponent that reached the goal by following the player is
    // not finished until its last entry has passed. Without a readable start it is not finished.
    return elapsed && *elapsed > FinalTime();
}

std::optional<double> RaceEventPlayerAI::SecondsSinceStart(std::chrono::sys_seconds moment) const {
    const auto start = StartTime();
    if (!start) {
        return std::nullopt;
    }
    return static_cast<double>((moment - *start).count());
}

void RaceEventPlayerAI::toJson(engine::JsonWriter& out) const {
    out.beginObject();
    WriteParticipantMembers(out);
    out.key("_followPlayerRatio").value(_followPlayerRatio);
    out.key("_aiProgressionTable").beginArray();
    for (const float entry : _aiProgressionTable) {
        out.value(entry);
    }
    out.endArray();
    // Stored so that an opponent does not fall back below what it had shown once the record is
    // read again.
    out.key("persistentProgression").value(persistentProgression);
    out.key("_startTime").value(_startTime);
    out.key("_aiProgression").value(_aiProgression);
    out.endObject();
}

RaceEventPlayerAI RaceEventPlayerAI::fromJson(const engine::JsonValue& value) {
    RaceEventPlayerAI opponent;
    opponent.ReadParticipantMembers(value);
    Core::LudraJson::Read(value, "_followPlayerRatio", opponent._followPlayerRatio);
    Core::LudraJson::Read(value, "_aiProgressionTable", opponent._aiProgressionTable);
    Core::LudraJson::Read(value, "persistentProgression", opponent.persistentProgression);
    Core::LudraJson::Read(value, "_startTime", opponent._startTime);
    Core::LudraJson::Read(value, "_aiProgression", opponent._aiProgression);
    return opponent;
}

} // namespace Ludra::Race
