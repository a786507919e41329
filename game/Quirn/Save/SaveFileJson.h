#pragma once
// The save records as JSON, for inspecting and hand-writing save files. Fields keep the records'
// names; floats JSON cannot hold are written as the strings "Infinity", "-Infinity" and "NaN" (a NaN
// of other bits as "NaN(0xffc00000)"). A null list or dictionary is null, and the price array's slots
// past the list that are not zero are "pricesTail": a record shown and read back writes the same bytes.
// Reading: a missing field keeps its default, and missing list or dictionary bookkeeping is what
// adds would give; a field of the wrong type, an unknown field or an inconsistent record is an error.
#include "Quirn/Save/GridData.h"
#include "Quirn/Save/PlayerData.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Quirn::Common {

// {"level":"Level01","resource":100,"playCounter":3,"progressStartLevel":1,"progressEndLevel":1,
//  "monsterIndex":0,"prices":[0.5],"pricesCapacity":4,"pricesVersion":1}
std::string toJson(const PlayerData& player);
// {"currentGrid":[[7,8]],"hasStorage":true,"version":1,"hashSize":3}, pairs in file order.
std::string toJson(const GridData& grid);

std::optional<PlayerData> playerFromJson(std::string_view text, std::string* error = nullptr);
std::optional<GridData> gridFromJson(std::string_view text, std::string* error = nullptr);

using SaveRecord = std::variant<PlayerData, GridData>;
// A grid when the document names any grid field, else a player; naming fields of both is an error.
std::optional<SaveRecord> recordFromJson(std::string_view text, std::string* error = nullptr);

} // namespace Quirn::Common
