/*
 * Turns the race configuration into typed definitions and answers lookups on them by id or
 * position. The Load and Parse forms differ in where the JSON comes from and how errors are
 * reported, and all end in readDocument, so a document is accepted or refused as a whole. Check
 * holds the rules that span several records, which no single definition can test for itself.
 */
#include "Ludra/Race/RaceData.h"

#include "Ludra/Core/RecordChecks.h"

#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"

namespace Ludra::Race {

namespace {

std::optional<RaceData> readDocument(const engine::JsonValue& json, const std::string& shownName, std::string* error) {
    engine::ErrorContext errors(engine::ReadMode::Strict, shownName);
    RaceData data;
    if (!engine::readRecord(json, data, errors)) {
        if (error != nullptr) {
            *error = errors.message();
        }
        return std::nullopt;
    }
    return data;
}

} // namespace

// The pointer leads into Races and holds only while this object lives and the list is unchanged;
// RaceEvent shares ownership of the data for that reason. With repeated ids the first wins, which
// Check builds on.
const RaceEventData* RaceData::GetRaceById(std::string_view id) const {
    if (id.empty()) {
        return nullptr;
    }
    for (const RaceEventData& race : Races) {
        if (race.Id == id) {
            return &race;
        }
    }
    return nullptr;
}

const RaceEventData* RaceData::GetRaceByPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(Races.size())) {
        return nullptr;
    }
    return &Races[static_cast<std::size_t>(index)];
}

void RaceData::describe(engine::Fields<RaceData>& f) {
    f.field("FakePlayersData", &RaceData::FakePlayersData);
    f.field("Races", &RaceData::Races);
}

bool RaceData::Check(engine::ErrorContext& errors) const {
    const int distinctNames = FakePlayersData.CountDistinctNames();
    for (std::size_t i = 0; i < Races.size(); ++i) {
        const RaceEventData& race = Races[i];
        const auto list = errors.field("Races");
        const auto element = errors.index(i);
        // The lookup returns the first race with the id, so any other address means a repeat: with
        // ids a, b, a the third finds the first and fails. An empty id fails too, as its lookup
        // gives nullptr.
        if (GetRaceById(race.Id) != &race) {
            return Core::RecordChecks::Fail(errors, "Id", "'" + race.Id + "' is the id of an earlier race too");
        }
        // With three distinct names a race of three opponents passes and one of four is refused.
        if (race.Opponents > distinctNames) {
            return Core::RecordChecks::Fail(
                errors, "Opponents",
                fmt::format("{} opponents, but there are only {} distinct names", race.Opponents, distinctNames));
        }
    }
    return true;
}

std::optional<RaceData> RaceData::Load(std::string_view contentPath, std::string* error) {
    std::string shown;
    std::string why;
    const auto json = engine::RecordFile::read(contentPath, shown, &why);
    if (!json) {
        if (error != nullptr) {
            *error = shown + ": " + why;
        }
        return std::nullopt;
    }
    return readDocument(*json, shown, error);
}

// For callers with no use for the message: it goes to the log instead of being returned.
std::optional<RaceData> RaceData::Load(std::string_view contentPath) {
    std::string error;
    auto data = Load(contentPath, &error);
    if (!data) {
        engine::log::error("{}", error);
    }
    return data;
}

std::optional<RaceData> RaceData::Parse(std::string_view text, const std::string& shownName, std::string* error) {
    std::string syntax;
    const auto json = engine::JsonReader::parse(text, &syntax);
    if (!json) {
        // A failed parse may leave no message, and the text then reads "empty" so that the error
        // still gives a reason.
        if (error != nullptr) {
            *error = shownName + ": not valid JSON: " + (syntax.empty() ? "empty" : syntax);
        }
        return std::nullopt;
    }
    return readDocument(*json, shownName, error);
}

} // namespace Ludra::Race
