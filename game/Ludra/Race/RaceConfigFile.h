#pragma once
// Reads the race configuration documents under content/ and follows their "@path" references, so
// shared parts (the opponents' names and flags, the difficulty table) are written once.
#include "engine/storage/JsonValue.h"

#include <optional>
#include <string_view>

namespace Ludra::Race {

class RaceConfigFile {
public:
    // A JSON document by content path ("config/race/race_data.json"); logged and nullopt when the
    // file is missing or malformed.
    static std::optional<engine::JsonValue> Read(std::string_view contentPath);
    // An inline object as it is, or the document a "@path" string names.
    static std::optional<engine::JsonValue> Resolve(const engine::JsonValue& value);
};

} // namespace Ludra::Race
