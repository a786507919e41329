/*
 * Converts one race's record to JSON and back, and checks whether its time stamps can be read. The
 * stamps are held as text: the setters write them through RaceStamp::Format, and the getters parse
 * them anew on each call. Loading does not test them, so FirstUnreadableStamp is a separate step,
 * useful only once the flags and opponents it looks at are filled in.
 */
#include "Ludra/Race/RacePersistenceData.h"

#include "Ludra/Core/LudraJson.h"
#include "Ludra/Race/RaceStamp.h"

#include "engine/core/Log.h"
#include "engine/core/UtcClock.h"

#include <fmt/format.h>

namespace Ludra::Race {

namespace {

// An empty result means the stamp parsed. A stamp that was never set counts as unreadable too and
// is described with empty quotes, as in _createTime "".
std::string describeIfUnreadable(std::string_view name, const std::string& stamp) {
    if (RaceStamp::Parse(stamp)) {
        return {};
    }
    return fmt::format("{} \"{}\"", name, stamp);
}

} // namespace

std::optional<std::chrono::sys_seconds> RacePersistenceData::StartTime() const {
    return RaceStamp::Parse(_startTime);
}

void RacePersistenceData::StartTime(std::chrono::sys_seconds moment) { _startTime = RaceStamp::Format(moment); }

std::optional<std::chrono::sys_seconds> RacePersistenceData::CreateTime() const {
    return RaceStamp::Parse(_createTime);
}

void RacePersistenceData::CreateTime(std::chrono::sys_seconds moment) {
    _createTime = RaceStamp::Format(moment);
}

std::optional<std::chrono::sys_seconds> RacePersistenceData::FinishedTime() const {
    return RaceStamp::Parse(_finishTime);
}

void RacePersistenceData::FinishedTime(std::chrono::sys_seconds moment) {
    _finishTime = RaceStamp::Format(moment);
}

// Flag and stamp change together, because FirstUnreadableStamp expects a readable _finishTime as
// soon as Finished is true. A second call replaces the stamp with the later moment.
void RacePersistenceData::Finish() {
    Finished = true;
    FinishedTime(engine::UtcClock::now());
}

std::string RacePersistenceData::FirstUnreadableStamp() const {
    if (auto problem = describeIfUnreadable("_createTime", _createTime); !problem.empty()) {
        return problem;
    }
    if (Joined) {
        if (auto problem = describeIfUnreadable("_startTime", _startTime); !problem.empty()) {
            return problem;
        }
        for (const RaceEventPlayerAI& opponent : Opponents) {
            if (!opponent.StartTime()) {
                return fmt::format("_startTime of opponent \"{}\"", opponent.name);
            }
        }
    }
    if (Finished) {
        // As the last check, its empty result also serves as the answer that every needed stamp
        // reads.
        return describeIfUnreadable("_finishTime", _finishTime);
    }
    return {};
}

// The keys must stay the same as those in fromJson: a key renamed on one side only would no longer
// be found when a stored race is loaded.
void RacePersistenceData::toJson(engine::JsonWriter& out) const {
    out.beginObject();
    out.key("_startTime").value(_startTime);
    out.key("_createTime").value(_createTime);
    out.key("_finishTime").value(_finishTime);
    out.key("Joined").value(Joined);
    out.key("IsFirst").value(IsFirst);
    out.key("Finished").value(Finished);
    out.key("TempProgress").value(TempProgress);
    out.key("TotalRacesCompleted").value(TotalRacesCompleted);
    out.key("LevelPlayer").value(LevelPlayer);
    out.key("Opponents").beginArray();
    for (const RaceEventPlayerAI& opponent : Opponents) {
        opponent.toJson(out);
    }
    out.endArray();
    out.key("Player");
    Player.toJson(out);
    out.key("RaceID").value(RaceID);
    out.endObject();
}

RacePersistenceData RacePersistenceData::fromJson(const engine::JsonValue& value) {
    using Core::LudraJson;
    RacePersistenceData race;
    LudraJson::Read(value, "_startTime", race._startTime);
    LudraJson::Read(value, "_createTime", race._createTime);
    LudraJson::Read(value, "_finishTime", race._finishTime);
    LudraJson::Read(value, "Joined", race.Joined);
    LudraJson::Read(value, "IsFirst", race.IsFirst);
    LudraJson::Read(value, "Finished", race.Finished);
    LudraJson::Read(value, "TempProgress", race.TempProgress);
    LudraJson::Read(value, "TotalRacesCompleted", race.TotalRacesCompleted);
    LudraJson::Read(value, "LevelPlayer", race.LevelPlayer);
    // Opponents are appended in array order, the same order toJson writes them in, so their
    // positions survive a save and load.
    LudraJson::ReadEach(value, "Opponents", [&](const engine::JsonValue& opponent) {
        race.Opponents.push_back(RaceEventPlayerAI::fromJson(opponent));
    });
    const auto* player = LudraJson::FindObject(value, "Player");
    if (player != nullptr) {
        race.Player = RaceEventPlayer::fromJson(*player);
    }
    LudraJson::Read(value, "RaceID", race.RaceID);
    // The lookup result is kept until here because the warning names the race, and RaceID has only
    // just been read. Player keeps its default state in this case.
    if (player == nullptr) {
        // The goal is the definition's once the race is loaded, so an absent player counts as no progress.
        engine::log::warn("Stored race \"{}\" has no player record; the player starts it from 0", race.RaceID);
    }
    return race;
}

} // namespace Ludra::Race
