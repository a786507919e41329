#pragma once
// Where opponents get their names and flags. A flag picture is named after its two-letter country code.
#include "Ludra/Core/ConfigRecordCodec.h"
#include "Ludra/Core/LudraRandom.h"
#include "Ludra/Core/PictureRef.h"
#include "Ludra/Race/FakePlayer.h"

#include <string>
#include <string_view>
#include <vector>

namespace Ludra::Race {

class FakePlayersData {
public:
    std::vector<Core::PictureRef> Countries;
    std::vector<std::string> Names;

    // `count` players with different names and random flags. There can be no more of them than there
    // are distinct names: asking for more is logged and gives that many.
    std::vector<FakePlayer> GetPlayersForRace(int count, Core::LudraRandom& rng = Core::LudraRandom::Global()) const;
    int GetRandomCountry(Core::LudraRandom& rng = Core::LudraRandom::Global()) const;
    // nullptr for an index outside Countries.
    const Core::PictureRef* GetCountryByIndex(int index) const;
    // The first flag whose name matches the code in any case; a random one when none does.
    int GetCountryByCode(std::string_view code, Core::LudraRandom& rng = Core::LudraRandom::Global()) const;
    int CountDistinctNames() const;

    // "Names" is an inline array or "@path" of a text resource holding {"names": [...]}.
    static void describe(engine::Fields<FakePlayersData>& f);
    // At least one flag, each named by a two-letter code.
    bool Check(engine::ErrorContext& errors) const;
};

} // namespace Ludra::Race

LUDRA_CONFIG_RECORD(Ludra::Race::FakePlayersData);
