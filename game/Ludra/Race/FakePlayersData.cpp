#include "Ludra/Race/FakePlayersData.h"

#include "Ludra/Core/LudraJson.h"
#include "Ludra/Race/RaceConfigFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Ludra::Race {

namespace {

bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool nameTaken(const std::vector<FakePlayer>& players, const std::string& name) {
    return std::any_of(players.begin(), players.end(), [&](const FakePlayer& player) { return player.Name == name; });
}

} // namespace

std::vector<FakePlayer> FakePlayersData::GetPlayersForRace(int count, Core::LudraRandom& rng) const {
    const int distinctNames = CountDistinctNames();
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
        players.push_back({GetRandomCountry(rng), std::move(name)});
    }
    return players;
}

int FakePlayersData::GetRandomCountry(Core::LudraRandom& rng) const {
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
    return GetRandomCountry(rng);
}

int FakePlayersData::CountDistinctNames() const {
    return static_cast<int>(std::set<std::string>(Names.begin(), Names.end()).size());
}

FakePlayersData FakePlayersData::fromJson(const engine::JsonValue& value) {
    FakePlayersData data;
    Core::LudraJson::ReadEach(value, "Countries", [&](const engine::JsonValue& flag) {
        data.Countries.push_back(Core::PictureRef::fromJson(flag));
    });
    const engine::JsonValue* names = value.find("Names");
    if (names != nullptr && names->isArray()) {
        Core::LudraJson::Read(value, "Names", data.Names);
    } else if (names != nullptr) {
        if (const auto list = RaceConfigFile::Resolve(*names)) {
            Core::LudraJson::Read(*list, "names", data.Names);
        }
    }
    return data;
}

} // namespace Ludra::Race
