#pragma once
// A simulated opponent. Its progress is never counted up: it is worked out from the clock, its own
// timetable and the player's progress whenever it is asked for, and it never goes down.
#include "Ludra/Core/LudraRandom.h"
#include "Ludra/Race/RaceEventAiConfig.h"
#include "Ludra/Race/RaceEventPlayer.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ludra::Race {

class RaceEventData;
class RacePersistenceData;

class RaceEventPlayerAI : public RaceEventPlayer {
public:
    RaceEventPlayerAI() = default;
    // Starts now, with a timetable that reaches `goal` near the difficulty's share of the race.
    RaceEventPlayerAI(std::string name, int country, int goal, const RaceEventData& race,
                      RaceEventAiConfig::AiType difficulty, Core::LudraRandom& rng = Core::LudraRandom::Global());

    // The largest of the timetable's points reached, the share of the player's progress it keeps
    // pace with, and what it showed before, never past the goal. A finished race freezes it just after
    // the finish.
    int Progression() const override;
    float ProgressionUI() const override;
    // Also holds what it has shown to the goal and its pace to a share of the player's.
    std::string HoldToGoal(int goal) override;

    std::optional<std::chrono::sys_seconds> StartTime() const;
    void StartTime(std::chrono::sys_seconds moment);
    // Seconds after its start at which its timetable reaches the goal.
    float FinalTime() const;
    // Seconds until its next timed point; infinity once the timetable is done.
    float NextUpdateTimeInSeconds() const;
    // Its timetable reached the goal before now.
    bool HasFinished() const;

    float FollowPlayerRatio() const { return _followPlayerRatio; }
    const std::vector<float>& ProgressionTable() const { return _aiProgressionTable; }

    // The race record it belongs to: the source of the player's progress and of the finish stamp.
    void AttachToRace(std::weak_ptr<const RacePersistenceData> race) { _race = std::move(race); }

    void toJson(engine::JsonWriter& out) const;
    static RaceEventPlayerAI fromJson(const engine::JsonValue& value);

private:
    void BuildTimetable(int goal, const RaceEventData& race, RaceEventAiConfig::AiType difficulty,
                        Core::LudraRandom& rng);
    static float DrawFollowPlayerRatio(RaceEventAiConfig::AiType difficulty, Core::LudraRandom& rng);
    std::optional<double> SecondsSinceStart(std::chrono::sys_seconds moment) const;

    float _followPlayerRatio = 0.0f;
    std::vector<float> _aiProgressionTable; // entry i: seconds after the start at which it reaches i + 1
    // The high-water mark of what it has shown; reading the progress raises it.
    mutable int persistentProgression = 0;
    std::string _startTime;
    int _aiProgression = 0; // kept only so stored records keep their shape
    std::weak_ptr<const RacePersistenceData> _race;
};

} // namespace Ludra::Race
