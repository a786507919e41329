/*
 * Puts the rules of one live race on top of a shared stored record: joining, seating opponents,
 * counting progress, finishing and ranking. The definition is looked up once, by the record's id,
 * and a record whose id finds none still works through fallbacks such as zero durations and no
 * rewards. Changes go straight into the record, which other holders of the shared pointer see at
 * once. Opponents read the player's progress through a link back to that record, so the link is
 * renewed wherever opponents are loaded, created or trimmed.
 */
#include "Ludra/Race/RaceEvent.h"

#include "Ludra/Core/LudraExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/UtcClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Ludra::Race {

namespace {

// One hard, one medium and two easy seats; a race never has more opponents than this list.
constexpr std::array<RaceEventAiConfig::AiType, 4> difficultySeats{
    RaceEventAiConfig::AiType::Hard, RaceEventAiConfig::AiType::Medium, RaceEventAiConfig::AiType::Easy,
    RaceEventAiConfig::AiType::Easy};

// Without a stamp the countdown has not begun, so the full duration is left. With 3600 seconds and
// a stamp 600 seconds old the answer is 3000; with one 4000 seconds old it is 0.
std::chrono::seconds remainingOf(std::chrono::seconds duration, std::optional<std::chrono::sys_seconds> since) {
    if (!since) {
        return duration;
    }
    const auto remaining = duration - (engine::UtcClock::now() - *since);
    return std::max(remaining, std::chrono::seconds(0));
}

} // namespace

RaceEvent::RaceEvent(std::shared_ptr<const RaceData> allRacesData, std::shared_ptr<RacePersistenceData> persistenceData)
    : _allRacesData(std::move(allRacesData)), _persistenceData(std::move(persistenceData)) {
    // This raw pointer refers to a definition inside the shared race data, so _allRacesData must
    // be held for as long as the pointer is used.
    _currentRaceData = _allRacesData->GetRaceById(_persistenceData->RaceID);
    // The link to the record is not part of an opponent's JSON, so opponents that were read from
    // the store need it set here.
    AttachOpponents();
}

const std::string& RaceEvent::Id() const { return _persistenceData->RaceID; }

RaceEventTypes RaceEvent::RaceEventType() const {
    return Created() ? _currentRaceData->RaceEventType : RaceEventTypes::ArriveToLevelX;
}

int RaceEvent::LevelPlayer() const { return _persistenceData->LevelPlayer; }
bool RaceEvent::Joined() const { return _persistenceData->Joined; }
bool RaceEvent::Finished() const { return _persistenceData->Finished; }
bool RaceEvent::IsFirst() const { return _persistenceData->IsFirst; }
bool RaceEvent::Won() const { return _persistenceData->Won(); }
int RaceEvent::TotalRacesCompleted() const { return _persistenceData->TotalRacesCompleted; }
int RaceEvent::TempProgress() const { return _persistenceData->TempProgress; }
void RaceEvent::TempProgress(int progress) { _persistenceData->TempProgress = progress; }

std::optional<std::chrono::sys_seconds> RaceEvent::FinishedTime() const { return _persistenceData->FinishedTime(); }

const std::vector<RewardData>& RaceEvent::Rewards() const {
    // The return is a reference, so the fallback has to outlive the call; a static empty list
    // does.
    static const std::vector<RewardData> none;
    return Created() ? _currentRaceData->Rewards : none;
}

// Places past the end of the list earn nothing: with two rewards, indexes 0 and 1 have one and
// index 2 does not.
bool RaceEvent::HasReward() const { return RewardIndex() < static_cast<int>(Rewards().size()); }

int RaceEvent::RewardIndex() const { return PlaceIndex(); }

void RaceEvent::CreatePlayer(Core::LudraRandom& rng) {
    const int goal = Created() ? _currentRaceData->ChallengeGoal : 0;
    _persistenceData->Player = RaceEventPlayer("You", _allRacesData->FakePlayersData.GetRandomCountry(rng), goal);
    _persistenceData->CreateTime(engine::UtcClock::now());
}

void RaceEvent::JoinRace() {
    // Each opponent stamps its own start while it is built, separately from the race's start
    // stamped on the next line.
    CreateOpponents();
    _persistenceData->StartTime(engine::UtcClock::now());
    _persistenceData->Joined = true;
}

void RaceEvent::CreateOpponents() {
    // Cleared before the definition check, so a race without a definition ends up with no
    // opponents instead of old ones.
    _persistenceData->Opponents.clear();
    if (!Created()) {
        return;
    }
    const RaceEventData& race = *_currentRaceData;
    int count = race.Opponents;
    // The cap keeps seats[i] below inside the list, provided GetPlayersForRace returns no more
    // players than it is asked for.
    if (count > static_cast<int>(difficultySeats.size())) {
        engine::log::error("Race \"{}\" asks for {} opponents; a race has at most {}", race.Id, count,
                           difficultySeats.size());
        count = static_cast<int>(difficultySeats.size());
    }
    const auto players = _allRacesData->FakePlayersData.GetPlayersForRace(count);
    auto seats = std::vector(difficultySeats.begin(), difficultySeats.end());
    // All four seats are shuffled even when fewer are used, so two opponents may draw hard and
    // easy, or both easy seats.
    Core::LudraExtensions::Shuffle(Core::LudraRandom::Stream(), seats);
    for (std::size_t i = 0; i < players.size(); ++i) {
        _persistenceData->Opponents.emplace_back(players[i].Name, players[i].Country, race.ChallengeGoal, race,
                                                 seats[i]);
    }
    // New opponents have no link yet, and without one they would count the player's progress as
    // zero.
    AttachOpponents();
}

void RaceEvent::CompleteGoal(int quantity) {
    // Both counters rise before the event is raised, so listeners see the new totals. Nothing is
    // capped at the goal here.
    _persistenceData->TempProgress += quantity;
    _persistenceData->Player.CompleteGoal(quantity);
    OnRaceProgress.raise(*this);
}

void RaceEvent::ResetGoal() {
    _persistenceData->TempProgress = 0;
    _persistenceData->Player.ResetGoal();
}

void RaceEvent::Finish(bool won) {
    // The record is finished first, so listeners find it in that state. The won flag is only
    // passed on to them.
    _persistenceData->Finish();
    OnRaceFinished.raise(*this, won);
}

std::string RaceEvent::HoldToDefinition() {
    if (!Created()) {
        return {};
    }
    const RaceEventData& race = *_currentRaceData;
    const int goal = race.ChallengeGoal;
    RacePersistenceData& record = *_persistenceData;
    std::string changed;
    // The player's own goal and progress are corrected apart from TempProgress, which is a second
    // counter in the record.
    if (const std::string player = record.Player.HoldToGoal(goal); !player.empty()) {
        changed += "player: " + player;
    }
    if (record.TempProgress < 0 || record.TempProgress > goal) {
        changed += fmt::format("unseen progress {} is held to the goal; ", record.TempProgress);
        record.TempProgress = std::clamp(record.TempProgress, 0, goal);
    }
    const auto seats = static_cast<std::size_t>(std::clamp(race.Opponents, 0, static_cast<int>(difficultySeats.size())));
    // Surplus opponents are dropped from the end before the loop, so only those that stay are
    // checked and reported. Five stored for a race of three become the first three; too few are
    // not filled up.
    if (record.Opponents.size() > seats) {
        changed += fmt::format("{} opponents where the race has {}; ", record.Opponents.size(), seats);
        record.Opponents.resize(seats);
    }
    for (RaceEventPlayerAI& opponent : record.Opponents) {
        if (const std::string held = opponent.HoldToGoal(goal); !held.empty()) {
            changed += "opponent \"" + opponent.name + "\": " + held;
        }
    }
    AttachOpponents();
    return changed;
}

void RaceEvent::KeepForItsPrize() {
    RacePersistenceData& record = *_persistenceData;
    record.Finished = true;
    // A stamp that can be read is kept. Opponents freeze their progress only when the record is
    // finished and has such a stamp.
    if (!record.FinishedTime()) {
        record.FinishedTime(engine::UtcClock::now());
    }
}

void RaceEvent::MoveStartBackByDuration() {
    const auto start = engine::UtcClock::now() - Duration();
    _persistenceData->StartTime(start);
    // Opponents measure time from their own stamps, so moving only the race's start would leave
    // their timetables where they were.
    for (RaceEventPlayerAI& opponent : _persistenceData->Opponents) {
        opponent.StartTime(start);
    }
}

std::chrono::seconds RaceEvent::Duration() const {
    return std::chrono::minutes(Created() ? _currentRaceData->TimeToCompleteInMinutes : 0);
}

std::chrono::seconds RaceEvent::RemainingTime() const { return remainingOf(Duration(), _persistenceData->StartTime()); }

std::chrono::seconds RaceEvent::RemainingTimeToJoin() const {
    const std::chrono::seconds window = std::chrono::minutes(Created() ? _currentRaceData->TimeToJoinInMinutes : 0);
    return remainingOf(window, _persistenceData->CreateTime());
}

const RaceEventPlayerAI* RaceEvent::LeadingOpponent() const {
    const auto& opponents = _persistenceData->Opponents;
    // Compares when the timetables end, not the progress shown. An empty timetable ends at 0 and
    // so sorts first. The returned pointer is good only until the opponent list changes.
    const auto leader = std::min_element(opponents.begin(), opponents.end(),
                                         [](const auto& a, const auto& b) { return a.FinalTime() < b.FinalTime(); });
    return leader == opponents.end() ? nullptr : &*leader;
}

bool RaceEvent::LeadingOpponentFinished() const {
    const RaceEventPlayerAI* leader = LeadingOpponent();
    return leader != nullptr && leader->HasFinished();
}

int RaceEvent::PlaceIndex() const {
    const float player = Player().ProgressionUI();
    const auto& opponents = _persistenceData->Opponents;
    // With the player at 0.5 and opponents at 0.3, 0.5 and 0.7, two are not ahead, so the index is
    // 3 - 2 = 1, second place. Asking opponents for their progress also raises their stored
    // high-water marks.
    const auto notAhead = std::count_if(opponents.begin(), opponents.end(), [&](const RaceEventPlayerAI& opponent) {
        return opponent.ProgressionUI() <= player;
    });
    return static_cast<int>(opponents.size()) - static_cast<int>(notAhead);
}

void RaceEvent::AttachOpponents() {
    for (RaceEventPlayerAI& opponent : _persistenceData->Opponents) {
        // The record owns the opponents, so the link is weak: a shared one would form a cycle and
        // keep the record alive for good.
        opponent.AttachToRace(_persistenceData);
    }
}

} // namespace Ludra::Race
