/*
 * Turns the bytes of a save file into a player record, a grid record or the name of another root
 * type. read() leases the thread's parser, and interpret() picks the record by the root's class.
 * The record readers wrap a class instance in Members, call expect() to settle which members
 * exist, then fetch values by name with their types checked. Broken rules surface as a
 * SaveFileError, which read() turns into nullopt and a message. The object graph refers into the
 * input bytes, so records copy what they keep before the lease ends.
 */
#include "Quirn/Save/SaveFileReader.h"

#include "Quirn/Save/ObjectGraph.h"
#include "Quirn/Save/RecordParser.h"
#include "Quirn/Save/SaveFileError.h"
#include "Quirn/Save/SaveFileNames.h"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <span>
#include <unordered_set>

namespace Quirn::Common {

namespace {

namespace Names = SaveFileNames;

// The members of one class instance, looked up by name: writers may order them as they like.
class Members {
public:
    Members(const ObjectGraph& graph, const GraphObject& object)
        : graph_(graph), object_(object), info_(graph.classOf(object)) {}

    // Throws unless the class has all of `required`, and nothing but those and `optional`. One pass over
    // the members: the parser lets no class name a member twice, so counting the required ones suffices.
    void expect(std::initializer_list<std::string_view> required,
                std::initializer_list<std::string_view> optional = {}) const {
        std::size_t requiredFound = 0;
        // Held back until the missing members are reported, so a class with both faults is
        // described by what it lacks.
        const MemberInfo* unexpected = nullptr;
        for (const MemberInfo& member : graph_.membersOf(info_)) {
            auto named = [&](std::string_view name) { return name == member.name; };
            if (std::any_of(required.begin(), required.end(), named)) {
                ++requiredFound;
            } else if (!unexpected && std::none_of(optional.begin(), optional.end(), named)) {
                unexpected = &member;
            }
        }
        // The slower lookup by name runs just when the count falls short, to name the first
        // missing member in the order of `required`.
        if (requiredFound < required.size()) {
            for (std::string_view name : required) {
                if (!has(name)) {
                    fail("has no member '" + std::string(name) + "'");
                }
            }
        }
        if (unexpected) {
            fail("has an unexpected member '" + std::string(unexpected->name) + "'");
        }
    }

    bool has(std::string_view name) const { return graph_.member(info_, name, nullptr) != nullptr; }

    // Hands back the low 32 bits of the stored value for the two callers below to reinterpret, so
    // a wider type must not be asked for here.
    uint32_t primitive(std::string_view name, PrimitiveType type) const {
        const Slot slot = typed(name, BinaryType::Primitive);
        if (slot.member.primitive != type) {
            fail("member '" + std::string(name) + "' has the wrong primitive type");
        }
        return static_cast<uint32_t>(slot.value.bits);
    }
    int32_t int32(std::string_view name) const {
        return static_cast<int32_t>(primitive(name, PrimitiveType::Int32));
    }
    // The bits are reinterpreted, not converted, so NaN and infinity come through unchanged; the
    // loader checks the money afterwards.
    float single(std::string_view name) const { return std::bit_cast<float>(primitive(name, PrimitiveType::Single)); }

    // The object a member refers to, or null for a null member.
    const GraphObject* object(std::string_view name, BinaryType type) const {
        return target(typed(name, type).value);
    }

    // A class-typed member: its declared class (when `className` is given) and its target's class must match.
    const GraphObject* instance(std::string_view name, std::string_view className = {}) const {
        const auto [member, value] = typed(name, BinaryType::SystemClass);
        const GraphObject* target = this->target(value);
        if (!className.empty() && member.className != className) {
            fail("member '" + std::string(name) + "' is declared as '" + std::string(member.className) + "'");
        }
        // Tested before the class name is asked for below. It holds without a `className` too,
        // while a null target passes and is left to the caller.
        if (target && target->kind != GraphObject::Kind::Class) {
            fail("member '" + std::string(name) + "' does not hold a class instance");
        }
        if (target && !className.empty() && graph_.classOf(*target).name != className) {
            fail("member '" + std::string(name) + "' holds a '" + std::string(graph_.classOf(*target).name) + "'");
        }
        return target;
    }

    // Being noreturn, it lets callers use a pointer right after the check that called it.
    [[noreturn]] void fail(const std::string& what) const {
        throw SaveFileError("'" + std::string(info_.name) + "' " + what);
    }

private:
    struct Slot {
        const MemberInfo& member;
        const Value& value;
    };

    // Takes a value of any kind but Null as carrying an object id, so the member's type must have
    // been checked as a non-primitive one first.
    const GraphObject* target(const Value& value) const {
        return value.kind == Value::Kind::Null ? nullptr : graph_.find(value.id);
    }

    Slot typed(std::string_view name, BinaryType type) const {
        std::size_t index = 0;
        const MemberInfo* member = graph_.member(info_, name, &index);
        if (!member) {
            fail("has no member '" + std::string(name) + "'");
        }
        if (member->type != type) {
            fail("member '" + std::string(name) + "' has the wrong type");
        }
        // member() also reports the member's position, and the object's values lie in that same
        // order, so one index serves both.
        return {*member, graph_.valuesOf(object_)[index]};
    }

    // These refer into the graph, so a Members must not outlive it.
    const ObjectGraph& graph_;
    const GraphObject& object_;
    const ClassInfo& info_;
};

// Assembles a little-endian single whatever the host's byte order: bytes 00 00 80 3F grow from 3F
// through 3F80 to 3F800000, which is 1.0. `index` must lie below the array's length, as nothing is
// checked here. The cast to uint8_t keeps a byte such as 80 from being sign-extended over the bits
// already gathered.
float singleAt(const GraphObject& items, int32_t index) {
    uint32_t bits = 0;
    for (int b = 3; b >= 0; --b) {
        bits = (bits << 8) | static_cast<uint8_t>(items.raw[static_cast<std::size_t>(index) * 4 + b]);
    }
    return std::bit_cast<float>(bits);
}

void readPrices(const ObjectGraph& graph, const GraphObject* list, PlayerData& player) {
    if (!list) {
        player.pricesNull = true;
        return;
    }
    Members members(graph, *list);
    members.expect({"_items", "_size", "_version"});
    const GraphObject* items = members.object("_items", BinaryType::PrimitiveArray);
    const int32_t size = members.int32("_size");
    player.pricesVersion = members.int32("_version");
    if (!items || items->primitive != PrimitiveType::Single) {
        members.fail("has no array of singles");
    }
    // This bounds the reserve and the reads that follow. In an array of 4, a size of 4 is a full
    // list and 5 is refused.
    if (size < 0 || size > items->length) {
        members.fail("holds " + std::to_string(size) + " items in an array of " + std::to_string(items->length));
    }
    player.pricesCapacity = items->length;
    player.prices.reserve(static_cast<std::size_t>(size));
    for (int32_t i = 0; i < size; ++i) {
        player.prices.push_back(singleAt(*items, i));
    }
    // Slots past the size may hold leftovers, which are kept without their trailing zeros. With
    // length 8, size 3 and slots 3 to 7 holding 2.5, 0, 1, 0, 0, tailEnd falls to 6 and the tail
    // is 2.5, 0, 1; the capacity still accounts for the two dropped. Comparing bits rather than
    // values keeps a negative zero.
    int32_t tailEnd = items->length;
    while (tailEnd > size && std::bit_cast<uint32_t>(singleAt(*items, tailEnd - 1)) == 0) {
        --tailEnd;
    }
    for (int32_t i = size; i < tailEnd; ++i) {
        player.pricesTail.push_back(singleAt(*items, i));
    }
}

PlayerData readPlayer(const ObjectGraph& graph, const GraphObject& root) {
    Members members(graph, root);
    members.expect({"level", "resource", "playCounter", "progressStartLevel", "progressEndLevel", "monsterIndex",
                    "prices"});
    PlayerData player;
    // A null member leaves the level unset, which stays distinct from an empty text.
    if (const GraphObject* level = members.object("level", BinaryType::String)) {
        player.level.emplace(level->text);
    }
    player.resource = members.single("resource");
    player.playCounter = members.int32("playCounter");
    player.progressStartLevel = members.int32("progressStartLevel");
    player.progressEndLevel = members.int32("progressEndLevel");
    player.monsterIndex = members.int32("monsterIndex");
    readPrices(graph, members.instance("prices", Names::floatListKey), player);
    return player;
}

// Fills the grid in file order. Failures are reported against the dictionary, except those inside
// a pair, which name the pair's own class.
void readPairs(const ObjectGraph& graph, const Members& dictionary, GridData& grid) {
    const GraphObject* pairs = dictionary.object("KeyValuePairs", BinaryType::SystemClass);
    if (!pairs || pairs->kind != GraphObject::Kind::ClassArray) {
        dictionary.fail("has no pair array");
    }
    // The declared element type is checked apart from the elements, since an empty array would
    // pass the loop below whatever its type.
    if (pairs->element.type != BinaryType::SystemClass || pairs->element.className != Names::intPairKey) {
        dictionary.fail("has an array of the wrong element type");
    }
    std::unordered_set<int32_t> keys;
    const std::span<const Value> elements = graph.valuesOf(*pairs);
    grid.currentGrid.reserve(elements.size());
    for (const Value& element : elements) {
        // A null element ends up as a null pair here and is refused with the rest.
        const GraphObject* pair = element.kind == Value::Kind::Reference ? graph.find(element.id) : nullptr;
        if (!pair || pair->kind != GraphObject::Kind::Class || graph.classOf(*pair).name != Names::intPairKey) {
            dictionary.fail("has an array element that is not a pair");
        }
        Members members(graph, *pair);
        members.expect({"key", "value"});
        const int32_t key = members.int32("key");
        // insert() reports false for a key already seen, so a repeat fails the file instead of
        // overwriting the earlier value.
        if (!keys.insert(key).second) {
            dictionary.fail("holds the key " + std::to_string(key) + " twice");
        }
        grid.currentGrid.emplace_back(key, members.int32("value"));
    }
}

GridData readGrid(const ObjectGraph& graph, const GraphObject& root) {
    Members members(graph, root);
    members.expect({"currentGrid"});
    GridData grid;
    // A null dictionary is a valid grid, marked by nullGrid and returned before any field is
    // looked up.
    const GraphObject* dictionary = members.instance("currentGrid", Names::intDictionaryKey);
    if (!dictionary) {
        grid.nullGrid = true;
        return grid;
    }
    Members fields(graph, *dictionary);
    fields.expect({"Version", "Comparer", "HashSize"}, {"KeyValuePairs"});
    grid.version = fields.int32("Version");
    grid.hashSize = fields.int32("HashSize");
    fields.instance("Comparer"); // any comparer, or none: the reader falls back to the default one
    grid.hasStorage = fields.has("KeyValuePairs");
    // Must precede the next check: -1 without pairs would pass there, as both sides would be
    // false.
    if (grid.hashSize < 0) {
        fields.fail("has a negative hash size");
    }
    // Pairs and a positive hash size must come together: 0 without pairs and 3 with pairs pass, 0
    // with pairs and 3 without fail.
    if (grid.hasStorage != (grid.hashSize > 0)) {
        // A standard reader fails without the pairs, and silently drops them all without buckets.
        fields.fail(grid.hasStorage ? "has pairs but no hash size" : "has a hash size but no pairs");
    }
    if (grid.hasStorage) {
        readPairs(graph, fields, grid);
    }
    return grid;
}

std::string primitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean: return "System.Boolean";
    case PrimitiveType::Byte: return "System.Byte";
    case PrimitiveType::Char: return "System.Char";
    case PrimitiveType::Decimal: return "System.Decimal";
    case PrimitiveType::Double: return "System.Double";
    case PrimitiveType::Int16: return "System.Int16";
    case PrimitiveType::Int32: return "System.Int32";
    case PrimitiveType::Int64: return "System.Int64";
    case PrimitiveType::SByte: return "System.SByte";
    case PrimitiveType::Single: return "System.Single";
    case PrimitiveType::TimeSpan: return "System.TimeSpan";
    case PrimitiveType::DateTime: return "System.DateTime";
    case PrimitiveType::UInt16: return "System.UInt16";
    case PrimitiveType::UInt32: return "System.UInt32";
    case PrimitiveType::UInt64: return "System.UInt64";
    }
    // Reached by a value that is none of the cases above; without a default label, compilers can
    // warn when an enumerator is added.
    return "System.Object";
}

// Names the root for OtherRoot. Array names add brackets to the element's name, so an array of
// Int32 arrays becomes "System.Int32[][]".
std::string typeName(const ObjectGraph& graph, const GraphObject& object) {
    switch (object.kind) {
    case GraphObject::Kind::String: return "System.String";
    case GraphObject::Kind::Class: return std::string(graph.classOf(object).name);
    case GraphObject::Kind::PrimitiveArray: return primitiveName(object.primitive) + "[]";
    case GraphObject::Kind::ClassArray:
        switch (object.element.type) {
        case BinaryType::Primitive: return primitiveName(object.element.primitive) + "[]";
        case BinaryType::String: return "System.String[]";
        case BinaryType::SystemClass: return std::string(object.element.className) + "[]";
        case BinaryType::PrimitiveArray: return primitiveName(object.element.primitive) + "[][]";
        }
    }
    return "System.Object";
}

// Needs a graph whose rootId names one of its objects. Any root but our two classes still counts
// as a successful read, so the caller sees a record that is neither player nor grid, not an error.
SaveFileContent interpret(const ObjectGraph& graph) {
    const GraphObject& root = *graph.find(graph.rootId);
    if (root.kind == GraphObject::Kind::Class && !graph.classOf(root).system) {
        // The parser admits no user class but our two.
        if (graph.classOf(root).name == Names::playerClass) {
            return {readPlayer(graph, root)};
        }
        return {readGrid(graph, root)};
    }
    return {OtherRoot{typeName(graph, root)}};
}

// Each thread's reads share one parser, so a read of a file the size of ours allocates little besides
// the record it returns.
RecordParser& sharedParser() {
    // Built at a thread's first read and kept until the thread ends, so no lock is needed.
    thread_local RecordParser parser;
    return parser;
}

// Hands the parser back empty however the read ends: its graph refers into the bytes of this read.
class ParserLease {
public:
    ParserLease() : parser_(sharedParser()) {}
    ~ParserLease() { parser_.trim(); }
    // A copy would trim the shared parser a second time, possibly while the other lease is still
    // using its graph.
    ParserLease(const ParserLease&) = delete;
    ParserLease& operator=(const ParserLease&) = delete;
    RecordParser& operator*() const { return parser_; }

private:
    RecordParser& parser_;
};

} // namespace

std::optional<SaveFileContent> SaveFileReader::read(std::string_view bytes, std::string* error) {
    try {
        const ParserLease parser;
        // The result is built before the lease is destroyed, so the graph is still whole while
        // interpret() copies from it. On a throw the parser is trimmed before the handler runs.
        return interpret((*parser).parse(bytes));
    } catch (const SaveFileError& failure) {
        // `error` is written on failure alone; after a successful read it keeps its old text.
        if (error) {
            *error = failure.what();
        }
        return std::nullopt;
    }
}

} // namespace Quirn::Common
