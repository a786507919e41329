/*
 * Converts player and grid records to JSON text and back. Writing goes straight from the record
 * into a JsonWriter, with floats passing through writeFloat. Reading runs through decode, which
 * parses the text, hands the root object to decodePlayer or decodeGrid, and turns a thrown Invalid
 * into an empty optional plus a message. The decoders reject unknown fields first, then work out
 * default bookkeeping for the list or dictionary, let the fields that are present override it, and
 * check consistency last. The two field-name tables drive both the unknown-field check and the
 * choice between player and grid.
 */
#include "Quirn/Save/SaveFileJson.h"

#include "engine/storage/JsonReader.h"
#include "engine/storage/JsonWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <span>
#include <unordered_set>

namespace Quirn::Common {

namespace {

using engine::JsonValue;

// Kept as bits because a NaN compares unequal even to itself, so only the bit pattern can tell one
// NaN from another.
constexpr uint32_t plainNaN = std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN());

// A NaN other than the plain one keeps its bits, so that a file shown and written again is unchanged.
std::string nanText(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    if (bits == plainNaN) {
        return "NaN";
    }
    char text[24];
    std::snprintf(text, sizeof text, "NaN(0x%08x)", static_cast<unsigned>(bits));
    return text;
}

// Reads back both forms that nanText writes; any other text gives an empty optional, which toFloat
// reports as an error.
std::optional<float> nanFromText(const std::string& text) {
    if (text == "NaN") {
        return std::numeric_limits<float>::quiet_NaN();
    }
    constexpr std::string_view open = "NaN(0x";
    uint32_t bits = 0;
    const char* digits = text.data() + open.size();
    // The length must be 15: six characters of prefix, eight digits and the closing parenthesis.
    // The length test comes first so that from_chars sees eight characters that exist. from_chars
    // stops at the first character that is not a hex digit, so an end pointer short of digits + 8
    // means a bad digit.
    if (text.size() != open.size() + 9 || text.compare(0, open.size(), open) != 0 || text.back() != ')' ||
        std::from_chars(digits, digits + 8, bits, 16).ptr != digits + 8) {
        return std::nullopt;
    }
    // Eight valid digits can still spell an ordinary number: 0x3f800000 is 1.0, and is refused
    // here.
    const float value = std::bit_cast<float>(bits);
    return std::isnan(value) ? std::optional<float>(value) : std::nullopt;
}

// NaN and the infinities must be caught before the numeric branch, since JSON has no number syntax
// for them. toFloat accepts the same strings on the way back.
void writeFloat(engine::JsonWriter& out, float value) {
    if (std::isnan(value)) {
        out.value(nanText(value));
    } else if (std::isinf(value)) {
        out.value(value > 0 ? "Infinity" : "-Infinity");
    } else {
        out.value(value);
    }
}

// Carries a failure from any depth of the decoders up to decode, which is the one place that
// catches it.
struct Invalid {
    std::string what;
};

// Field access on one JSON object; every mismatch throws Invalid naming the field.
class Fields {
public:
    // Checks all keys up front, so a misspelt field is an error rather than a silently kept
    // default. Only a reference to the object is stored, so the JsonValue must outlive this
    // Fields.
    Fields(const JsonValue& object, std::span<const std::string_view> known) : object_(object) {
        for (const auto& [key, value] : object.asObject()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                throw Invalid{"unknown field '" + key + "'"};
            }
        }
    }

    const JsonValue* find(std::string_view key) const { return object_.find(key); }

    // The read overloads leave the target untouched when the key is absent, so the caller must put
    // the default there beforehand. A key that is present with null is not absent: it fails the
    // type check.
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
        // The integer kind is established before asInt64 is called, and the range is tested on the
        // 64-bit value, before narrowing. 2147483648 is therefore refused instead of wrapping to a
        // negative number.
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
            if (const std::optional<float> nan = nanFromText(text)) {
                return *nan;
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

// Runs one decoder on the parsed text. The JsonValue is a temporary that lives until decodeObject
// returns, which is long enough for the references Fields holds. Only Invalid is caught, so other
// exceptions such as std::bad_alloc reach the caller, and *error is left alone on success.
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

// A new field must be listed here or Fields will refuse it. The two tables must share no name,
// because recordFromJson tells the record kinds apart by them.
constexpr std::array<std::string_view, 10> playerFields = {
    "level", "resource", "playCounter", "progressStartLevel", "progressEndLevel",
    "monsterIndex", "prices", "pricesCapacity", "pricesVersion", "pricesTail"};
constexpr std::array<std::string_view, 4> gridFields = {"currentGrid", "hasStorage", "version", "hashSize"};

std::vector<float> floats(const JsonValue& array, std::string_view key) {
    if (!array.isArray()) {
        throw Invalid{"'" + std::string(key) + "' is not an array"};
    }
    std::vector<float> values;
    for (const JsonValue& value : array.asArray()) {
        values.push_back(Fields::toFloat(value, key));
    }
    return values;
}

// A null member stands alone: bookkeeping of what is not there is an error, not something to drop.
void refuseBesideNull(const Fields& fields, std::string_view nullKey, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (fields.find(key)) {
            throw Invalid{"'" + std::string(key) + "' is given for a null '" + std::string(nullKey) + "'"};
        }
    }
}

PlayerData decodePlayer(const JsonValue& object) {
    const Fields fields(object, playerFields);
    PlayerData player;
    if (const JsonValue* level = fields.find("level"); level && !level->isNull()) {
        if (!level->isString()) {
            throw Invalid{"'level' is not a string or null"};
        }
        player.level = level->asString();
    }
    // Missing numbers keep whatever PlayerData was constructed with.
    fields.read("resource", player.resource);
    fields.read("playCounter", player.playCounter);
    fields.read("progressStartLevel", player.progressStartLevel);
    fields.read("progressEndLevel", player.progressEndLevel);
    fields.read("monsterIndex", player.monsterIndex);
    // A null list returns early, before any bookkeeping is derived. A missing 'prices' is
    // different: it falls through and is treated as an empty list.
    if (const JsonValue* prices = fields.find("prices"); prices && prices->isNull()) {
        refuseBesideNull(fields, "prices", {"pricesCapacity", "pricesVersion", "pricesTail"});
        player.pricesNull = true;
        return player;
    } else if (prices) {
        player.prices = floats(*prices, "prices");
    }
    if (const JsonValue* tail = fields.find("pricesTail")) {
        player.pricesTail = floats(*tail, "pricesTail");
    }
    // The tail occupies slots of the same array, so it counts towards the capacity but not towards
    // the version. With prices [0.5] and tail [0, 2], used is 3 and the version defaults to 1.
    // These defaults have to be set before the two reads below, which replace them when the
    // document gives its own values.
    const std::size_t used = player.prices.size() + player.pricesTail.size();
    player.pricesCapacity = PlayerData::capacityAfterAdds(used);
    player.pricesVersion = static_cast<int32_t>(std::min<std::size_t>(player.prices.size(), INT32_MAX));
    fields.read("pricesCapacity", player.pricesCapacity);
    fields.read("pricesVersion", player.pricesVersion);
    // The sign is tested first because the cast would turn -1 into a huge size that passes the
    // second test. In the example above, an explicit capacity of 2 is refused and 3 is accepted.
    if (player.pricesCapacity < 0 || static_cast<std::size_t>(player.pricesCapacity) < used) {
        throw Invalid{"'pricesCapacity' is smaller than the number of prices"};
    }
    return player;
}

GridData decodeGrid(const JsonValue& object) {
    const Fields fields(object, gridFields);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    // Used only to detect duplicates; the pairs themselves stay in the vector, which preserves
    // their order in the document.
    std::unordered_set<int32_t> keys;
    if (const JsonValue* grid = fields.find("currentGrid"); grid && grid->isNull()) {
        refuseBesideNull(fields, "currentGrid", {"hasStorage", "version", "hashSize"});
        GridData none;
        none.nullGrid = true;
        return none;
    } else if (grid) {
        if (!grid->isArray()) {
            throw Invalid{"'currentGrid' is not an array or null"};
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
    // Applied before 'hashSize' is read, so it fills in only a missing value: an explicit 0
    // together with storage still overwrites the 3 and fails the check below.
    if (result.hasStorage && result.hashSize == 0) {
        result.hashSize = 3; // the bucket count a dictionary keeps once its first entry is gone again
    }
    fields.read("hashSize", result.hashSize);
    if (!result.hasStorage && !result.currentGrid.empty()) {
        throw Invalid{"'currentGrid' holds pairs but 'hasStorage' is false"};
    }
    // Storage and a positive hash size must come together. The negative test is separate because
    // -1 without storage would satisfy the comparison.
    if (result.hashSize < 0 || (result.hasStorage != (result.hashSize > 0))) {
        throw Invalid{"'hashSize' must be positive with storage and 0 without"};
    }
    return result;
}

// Presence alone counts, even with a null value, so {"currentGrid":null} is recognised as a grid.
bool hasAnyOf(const JsonValue& object, std::span<const std::string_view> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](std::string_view key) { return object.find(key) != nullptr; });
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
    out.key("prices");
    if (player.pricesNull) {
        out.null();
        // The object ends here because decodePlayer refuses the other price fields beside a null
        // list.
        return out.endObject().take();
    }
    out.beginArray();
    for (float price : player.prices) {
        writeFloat(out, price);
    }
    out.endArray();
    out.key("pricesCapacity").value(player.pricesCapacity);
    out.key("pricesVersion").value(player.pricesVersion);
    // Left out when empty; decodePlayer then leaves the tail empty too.
    if (!player.pricesTail.empty()) {
        out.key("pricesTail").beginArray();
        for (float spare : player.pricesTail) {
            writeFloat(out, spare);
        }
        out.endArray();
    }
    return out.endObject().take();
}

std::string toJson(const GridData& grid) {
    engine::JsonWriter out;
    out.beginObject().key("currentGrid");
    if (grid.nullGrid) {
        out.null();
        return out.endObject().take();
    }
    out.beginArray();
    for (const auto& [key, value] : grid.currentGrid) {
        out.beginArray().value(key).value(value).endArray();
    }
    out.endArray();
    // All three bookkeeping fields are written, so reading the text back does not depend on the
    // derived defaults.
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

std::optional<SaveRecord> recordFromJson(std::string_view text, std::string* error) {
    // The lambda names its return type because its branches return different records. A document
    // with no known field goes to decodePlayer: {} gives a default player, while {"foo":1} fails
    // there as an unknown field.
    return decode<SaveRecord>(text, error, [](const JsonValue& object) -> SaveRecord {
        const bool grid = hasAnyOf(object, gridFields);
        if (grid && hasAnyOf(object, playerFields)) {
            throw Invalid{"the document mixes player and grid fields"};
        }
        if (grid) {
            return decodeGrid(object);
        }
        return decodePlayer(object);
    });
}

} // namespace Quirn::Common
