/*
 * Reads the opponents' names and flags from configuration and draws opponents from them. Names
 * pass through a codec of their own, which takes them inline or from a separate text resource,
 * while Check demands usable flags. A race then draws a name not yet used and a random flag for
 * each opponent. Countries are handed around as indices into the flag list, so reordering that
 * list changes what a kept index means.
 */
#include "Ludra/Race/FakePlayersData.h"

#include "Ludra/Core/RecordChecks.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Ludra::Race {
namespace {

// The opponents' names: an inline array, or "@path" of a text resource holding {"names": [...]}
// (the same list the game's random names come from).
struct NameList {
    std::vector<std::string> names;
};

} // namespace
} // namespace Ludra::Race

template <> struct engine::ValueCodec<Ludra::Race::NameList> {
    static bool read(const JsonValue& json, Ludra::Race::NameList& out, ReadContext& context) {
        if (json.isArray()) {
            return readValue(json, out.names, context);
        }
        if (!json.isString() || !json.asString().starts_with('@')) {
            return detail::expected(context, "an array of names or \"@path\"", json);
        }
        std::string shown;
        std::string why;
        const auto document = RecordFile::read(json.asString(), shown, &why);
        if (!document) {
            return context.errors.fail("'" + json.asString() + "': " + why);
        }
        // The included resource gets an error context under its own name, so a bad entry is
        // reported against that resource and then passed on to the caller's context.
        ErrorContext included(context.errors.mode(), shown);
        ReadContext includedContext{included, nullptr};
        const JsonValue* names = document->isObject() ? document->find("names") : nullptr;
        if (names == nullptr || !names->isArray()) {
            return context.errors.fail("in " + shown + ": expected an object with an array \"names\"");
        }
        // Has to stay alive during the read below, so that errors in the list are placed under
        // "names".
        const auto scope = included.field("names");
        if (!readValue(*names, out.names, includedContext) || included.failed()) {
            return context.errors.fail("in " + included.message());
        }
        return true;
    }
    // Written as an inline array even when the names were read through "@path"; the path is not
    // kept.
    static void write(JsonWriter& out, const Ludra::Race::NameList& value) { writeValue(out, value.names); }
};

namespace Ludra::Race {

namespace {

// Both ranges are given with their ends, so different lengths never match: "SE" equals "se" but
// not "swe". The casts are needed because std::tolower is undefined for negative char values.
bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Tests the form only: any two letters pass, whether or not a country has that code.
bool isCountryCode(std::string_view name) {
    return name.size() == 2 && std::isalpha(static_cast<unsigned char>(name[0])) &&
           std::isalpha(static_cast<unsigned char>(name[1]));
}

// Compares exactly, as the set in CountDistinctNames does. The two must agree: if this one ignored
// case, "Ann" and "ann" would count as two names but only one could be drawn, and the redraw loop
// would not end.
bool nameTaken(const std::vector<FakePlayer>& players, const std::string& name) {
    return std::any_of(players.begin(), players.end(), [&](const FakePlayer& player) { return player.Name == name; });
}

} // namespace

std::vector<FakePlayer> FakePlayersData::GetPlayersForRace(int count, Core::LudraRandom& rng) const {
    const int distinctNames = CountDistinctNames();
    // With the names Ann, Ann and Bo, a request for 3 is cut to 2. A count of zero or less passes
    // through and gives an empty list.
    if (count > distinctNames) {
        engine::log::error("A race asks for {} opponents but there are only {} distinct names; it gets {}", count,
                           distinctNames, distinctNames);
        count = distinctNames;
    }
    std::vector<FakePlayer> players;
    const int nameCount = static_cast<int>(Names.size());
    for (int i = 0; i < count; ++i) {
        // Redrawing ends because at least one name is still free (count is bounded above).
        std::string name = Names[static_cast<std::size_t>(rng.Next(nameCount))];
        while (nameTaken(players, name)) {
            name = Names[static_cast<std::size_t>(rng.Next(nameCount))];
        }
        // The name is drawn before the flag, and each redraw uses up another number, so changing
        // this order changes the opponents a seeded run produces. Flags may repeat between
        // players.
        players.push_back({GetRandomCountry(rng), std::move(name)});
    }
    return players;
}

int FakePlayersData::GetRandomCountry(Core::LudraRandom& rng) const {
    // With no flags the generator gives 0, an index for which GetCountryByIndex returns nullptr.
    return rng.Next(static_cast<int>(Countries.size()));
}

const Core::PictureRef* FakePlayersData::GetCountryByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(Countries.size())) {
        return nullptr;
    }
    return &Countries[static_cast<std::size_t>(index)];
}

int FakePlayersData::GetCountryByCode(std::string_view code, Core::LudraRandom& rng) const {
    for (std::size_t i = 0; i < Countries.size(); ++i) {
        if (equalsIgnoringCase(Countries[i].name, code)) {
            return static_cast<int>(i);
        }
    }
    // A number is drawn only when no flag matches, so a match leaves the generator's sequence
    // untouched.
    return GetRandomCountry(rng);
}

int FakePlayersData::CountDistinctNames() const {
    return static_cast<int>(std::set<std::string>(Names.begin(), Names.end()).size());
}

void FakePlayersData::describe(engine::Fields<FakePlayersData>& f) {
    f.field("Countries", &FakePlayersData::Countries);
    // Goes through NameList rather than the plain vector so that the codec above handles the
    // "@path" form.
    f.property(
        "Names", [](const FakePlayersData& data) { return NameList{data.Names}; },
        [](FakePlayersData& data, const NameList& list) { data.Names = list.names; });
}

bool FakePlayersData::Check(engine::ErrorContext& errors) const {
    // Random flags are drawn from this list, so an empty one is refused before the names of its
    // pictures are looked at.
    if (Countries.empty()) {
        return Core::RecordChecks::Fail(errors, "Countries", "needs at least one flag");
    }
    for (std::size_t i = 0; i < Countries.size(); ++i) {
        if (!isCountryCode(Countries[i].name)) {
            // Both scopes stay open until the failure is recorded, so the message points to the
            // list and the element; the first bad flag ends the check.
            const auto list = errors.field("Countries");
            const auto element = errors.index(i);
            return errors.fail("the picture's name '" + Countries[i].name + "' is not a two-letter country code");
        }
    }
    return true;
}

} // namespace Ludra::Race
