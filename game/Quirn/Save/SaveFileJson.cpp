#include "Quirn/Save/SaveFileJson.h"

#include "engine/storage/JsonReader.h"
#include "engine/storage/JsonWriter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <unordered_set>

namespace Quirn::Common {

namespace {

using engine::JsonValue;

void writeFloat(engine::JsonWriter& out, float value) {
    if (std::isnan(value)) {
        out.value("NaN");
    } else if (std::isinf(value)) {
        out.value(value > 0 ? "Infinity" : "-Infinity");
    } else {
        out.value(value);
    }
}

struct Invalid {
    std::string what;
};

// Field access on one JSON object; every mismatch throws Invalid naming the field.
class Fields {
public:
    Fields(const JsonValue& object, std::initializer_list<std::string_view> known) : object_(object) {
        for (const auto& [key, value] : object.asObject()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                throw Invalid{"unknown field '" + key + "'"};
            }
        }
    }

    const JsonValue* find(std::string_view key) const { return object_.find(key); }

    void read(std::string_view key, int32_t& target) const {
        if (const JsonValue* value = find(key)) {
            target = toInt32(*value, key);
        }
    }
    void read(std::string_view key, float& target) const {
        if (const JsonValue* value = find(key)) {
            target = toFloat(*value, key);
        }
    }
    void read(std::string_view key, bool& target) const {
        if (const JsonValue* value = find(key)) {
            if (!value->isBool()) {
                throw Invalid{"'" + std::string(key) + "' is not true or false"};
            }
            target = value->asBool();
        }
    }

    static int32_t toInt32(const JsonValue& value, std::string_view key) {
        if (!value.isNumber() || value.numberKind() != JsonValue::NumberKind::Integer ||
            value.asInt64() < std::numeric_limits<int32_t>::min() ||
            value.asInt64() > std::numeric_limits<int32_t>::max()) {
            throw Invalid{"'" + std::string(key) + "' is not a 32-bit integer"};
        }
        return static_cast<int32_t>(value.asInt64());
    }

    static float toFloat(const JsonValue& value, std::string_view key) {
        if (value.isNumber()) {
            return value.asFloat();
        }
        if (value.isString()) {
            const std::string& text = value.asString();
            if (text == "Infinity") {
                return std::numeric_limits<float>::infinity();
            }
            if (text == "-Infinity") {
                return -std::numeric_limits<float>::infinity();
            }
            if (text == "NaN") {
                return std::numeric_limits<float>::quiet_NaN();
            }
        }
        throw Invalid{"'" + std::string(key) + "' is not a number"};
    }

private:
    const JsonValue& object_;
};

JsonValue parseObject(std::string_view text) {
    std::string error;
    std::optional<JsonValue> document = engine::JsonReader::parse(text, &error);
    if (!document) {
        throw Invalid{error.empty() ? "no JSON text" : error};
    }
    if (!document->isObject()) {
        throw Invalid{"the JSON text is not an object"};
    }
    return std::move(*document);
}

template <class Record, class Decode>
std::optional<Record> decode(std::string_view text, std::string* error, Decode decodeObject) {
    try {
        return decodeObject(parseObject(text));
    } catch (const Invalid& invalid) {
        if (error) {
            *error = invalid.what;
        }
        return std::nullopt;
    }
}

PlayerData decodePlayer(const JsonValue& object) {
    const Fields fields(object, {"level", "resource", "playCounter", "progressStartLevel", "progressEndLevel",
                                 "monsterIndex", "prices", "pricesCapacity", "pricesVersion"});
    PlayerData player;
    if (const JsonValue* level = fields.find("level"); level && !level->isNull()) {
        if (!level->isString()) {
            throw Invalid{"'level' is not a string or null"};
        }
        player.level = level->asString();
    }
    fields.read("resource", player.resource);
    fields.read("playCounter", player.playCounter);
    fields.read("progressStartLevel", player.progressStartLevel);
    fields.read("progressEndLevel", player.progressEndLevel);
    fields.read("monsterIndex", player.monsterIndex);
    if (const JsonValue* prices = fields.find("prices")) {
        if (!prices->isArray()) {
            throw Invalid{"'prices' is not an array"};
        }
        for (const JsonValue& price : prices->asArray()) {
            player.prices.push_back(Fields::toFloat(price, "prices"));
        }
    }
    player.pricesCapacity = PlayerData::capacityAfterAdds(player.prices.size());
    player.pricesVersion = static_cast<int32_t>(player.prices.size());
    fields.read("pricesCapacity", player.pricesCapacity);
    fields.read("pricesVersion", player.pricesVersion);
    if (player.pricesCapacity < static_cast<int64_t>(player.prices.size())) {
        throw Invalid{"'pricesCapacity' is smaller than the number of prices"};
    }
    return player;
}

GridData decodeGrid(const JsonValue& object) {
    const Fields fields(object, {"currentGrid", "hasStorage", "version", "hashSize"});
    std::vector<std::pair<int32_t, int32_t>> pairs;
    std::unordered_set<int32_t> keys;
    if (const JsonValue* grid = fields.find("currentGrid")) {
        if (!grid->isArray()) {
            throw Invalid{"'currentGrid' is not an array"};
        }
        for (const JsonValue& pair : grid->asArray()) {
            if (!pair.isArray() || pair.size() != 2) {
                throw Invalid{"'currentGrid' holds something other than [key, value]"};
            }
            const int32_t key = Fields::toInt32(pair.asArray()[0], "currentGrid");
            if (!keys.insert(key).second) {
                throw Invalid{"'currentGrid' holds the key " + std::to_string(key) + " twice"};
            }
            pairs.emplace_back(key, Fields::toInt32(pair.asArray()[1], "currentGrid"));
        }
    }
    GridData result(std::move(pairs));
    fields.read("hasStorage", result.hasStorage);
    fields.read("version", result.version);
    if (result.hasStorage && result.hashSize == 0) {
        result.hashSize = 3; // the bucket count a dictionary keeps once its first entry is gone again
    }
    fields.read("hashSize", result.hashSize);
    if (!result.hasStorage && !result.currentGrid.empty()) {
        throw Invalid{"'currentGrid' holds pairs but 'hasStorage' is false"};
    }
    if (result.hashSize < 0 || (result.hasStorage != (result.hashSize > 0))) {
        throw Invalid{"'hashSize' must be positive with storage and 0 without"};
    }
    return result;
}

} // namespace

std::string toJson(const PlayerData& player) {
    engine::JsonWriter out;
    out.beginObject().key("level");
    if (player.level) {
        out.value(*player.level);
    } else {
        out.null();
    }
    out.key("resource");
    writeFloat(out, player.resource);
    out.key("playCounter").value(player.playCounter);
    out.key("progressStartLevel").value(player.progressStartLevel);
    out.key("progressEndLevel").value(player.progressEndLevel);
    out.key("monsterIndex").value(player.monsterIndex);
    out.key("prices").beginArray();
    for (float price : player.prices) {
        writeFloat(out, price);
    }
    out.endArray();
    out.key("pricesCapacity").value(player.pricesCapacity);
    out.key("pricesVersion").value(player.pricesVersion);
    return out.endObject().take();
}

std::string toJson(const GridData& grid) {
    engine::JsonWriter out;
    out.beginObject().key("currentGrid").beginArray();
    for (const auto& [key, value] : grid.currentGrid) {
        out.beginArray().value(key).value(value).endArray();
    }
    out.endArray();
    out.key("hasStorage").value(grid.hasStorage);
    out.key("version").value(grid.version);
    out.key("hashSize").value(grid.hashSize);
    return out.endObject().take();
}

std::optional<PlayerData> playerFromJson(std::string_view text, std::string* error) {
    return decode<PlayerData>(text, error, decodePlayer);
}

std::optional<GridData> gridFromJson(std::string_view text, std::string* error) {
    return decode<GridData>(text, error, decodeGrid);
}

} // namespace Quirn::Common
