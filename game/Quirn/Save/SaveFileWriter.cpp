/*
 * Turns a player or grid record into the bytes of a save file. Both public functions work alike:
 * the record is checked first, then the object ids are fixed, then a local stream receives the
 * header, the root class and the objects it refers to, and the end marker closes the text. Ids
 * have to be settled before the first byte, because the root writes references to objects that
 * follow it. The checks throw, so a refused record yields no bytes at all.
 */
#include "Quirn/Save/SaveFileWriter.h"

#include "Quirn/Save/ByteCursor.h"
#include "Quirn/Save/RecordParser.h"
#include "Quirn/Save/RecordType.h"
#include "Quirn/Save/SaveFileError.h"
#include "Quirn/Save/SaveFileNames.h"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <string_view>
#include <unordered_set>

namespace Quirn::Common {

namespace {

namespace Names = SaveFileNames;

// Binary and primitive type codes of the format.
enum : uint8_t { Primitive = 0, String = 1, SystemClass = 3, PrimitiveArray = 7 };
enum : uint8_t { Int32 = 8, Single = 11 };

// The root and the library hold the same ids in both files; other objects are numbered from 3 up.
constexpr int32_t rootId = 1;
constexpr int32_t libraryId = 2;

// Append-only byte buffer with one method per value shape of the format. It checks nothing itself:
// lengths and counts are cast to 32 bits on the strength of the checks made before it is used.
class Stream {
public:
    void byte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void bytes(std::initializer_list<uint8_t> values) {
        for (uint8_t value : values) {
            byte(value);
        }
    }
    // Low byte first, whatever the byte order of the machine: 258 gives 02 01 00 00. The shifts
    // run on the unsigned copy, so a negative value is cut up by its bit pattern.
    void int32(int32_t value) {
        auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            byte(static_cast<uint8_t>(bits >> shift));
        }
    }
    // Copies the bit pattern and does no numeric conversion: 1.0f is 0x3F800000 and is written 00
    // 00 80 3F.
    void single(float value) { int32(std::bit_cast<int32_t>(value)); }
    // The length prefix counts bytes, not characters, and goes out seven bits at a time, lowest
    // first; a set high bit says that more follows. A length of 300 becomes AC 02: 300 | 0x80 cut
    // to a byte is AC, and 300 >> 7 leaves 2.
    void text(std::string_view value) {
        auto length = static_cast<uint32_t>(value.size());
        while (length >= 0x80) {
            byte(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        byte(static_cast<uint8_t>(length));
        bytes_.append(value);
    }
    void names(std::initializer_list<std::string_view> values) {
        int32(static_cast<int32_t>(values.size()));
        for (std::string_view value : values) {
            text(value);
        }
    }
    // The id may belong to an object that is written later, which is how the root can precede its
    // list or dictionary.
    void reference(int32_t id) {
        byte(MemberReference);
        int32(id);
    }

    void header() {
        bytes({SerializedStreamHeader});
        int32(rootId);
        int32(-1);
        int32(1);
        int32(0);
        byte(BinaryLibrary);
        int32(libraryId);
        text(Names::library);
    }

    // Must be the last call on a stream: it adds the end marker and moves the buffer out.
    std::string take() {
        byte(MessageEnd);
        return std::move(bytes_);
    }

private:
    std::string bytes_;
};

[[noreturn]] void refuse(const std::string& what) { throw SaveFileError(what); }

// Compares as size_t, before the callers narrow the length to int32_t, so an oversized count is
// caught rather than wrapped.
void checkArrayLength(std::size_t length, const char* field) {
    if (length > static_cast<std::size_t>(RecordParser::maxArrayLength)) {
        refuse("'" + std::string(field) + "' needs an array of " + std::to_string(length) +
               ", more than a save file may hold (" + std::to_string(RecordParser::maxArrayLength) + ")");
    }
}

void checkFileSize(const std::string& bytes) {
    if (bytes.size() > RecordParser::maxInputBytes) {
        refuse("the file would be " + std::to_string(bytes.size()) + " bytes, more than a save file may hold (" +
               std::to_string(RecordParser::maxInputBytes) + ")");
    }
}

// What the reader refuses in a player is refused here, before anything is allocated for it.
void checkPlayer(const PlayerData& player) {
    if (player.level && player.level->size() > RecordParser::maxTextBytes) {
        refuse("'level' is " + std::to_string(player.level->size()) + " bytes, more than a save file may hold (" +
               std::to_string(RecordParser::maxTextBytes) + ")");
    }
    if (player.level && !isValidUtf8(*player.level)) {
        refuse("'level' is not valid UTF-8");
    }
    // A null list is written as a single null record, so items held beside the flag would be lost
    // without notice.
    if (player.pricesNull && (!player.prices.empty() || !player.pricesTail.empty())) {
        refuse("'prices' is null but holds items");
    }
    // Live prices and tail share one array in the file, so their sum has to fit, not each part
    // alone.
    checkArrayLength(player.prices.size() + player.pricesTail.size(), "prices");
    // A negative capacity counts as 0 here; cast directly, -1 would turn into the largest size_t
    // and be refused.
    checkArrayLength(static_cast<std::size_t>(std::max(player.pricesCapacity, 0)), "pricesCapacity");
}

void checkGrid(const GridData& grid) {
    if (grid.nullGrid && !grid.currentGrid.empty()) {
        refuse("'currentGrid' is null but holds pairs");
    }
    // Without storage the hash size is written exactly as given, so a wrong one has to be stopped
    // here.
    if (!grid.nullGrid && !grid.hasStorage && grid.currentGrid.empty() && grid.hashSize != 0) {
        refuse("'hashSize' must be 0 without storage");
    }
    checkArrayLength(grid.currentGrid.size(), "currentGrid");
    std::unordered_set<int32_t> keys;
    for (const auto& [key, value] : grid.currentGrid) {
        if (!keys.insert(key).second) {
            refuse("'currentGrid' holds the key " + std::to_string(key) + " twice");
        }
    }
}

} // namespace

std::string SaveFileWriter::writePlayer(const PlayerData& player) {
    checkPlayer(player);
    // The list's size covers the live prices only, while the array also holds the tail. With 3
    // prices, 1 tail value and a capacity of 8, size is 3, used is 4 and four zeros fill the rest.
    const auto size = static_cast<int32_t>(player.prices.size());
    const auto used = static_cast<int32_t>(player.prices.size() + player.pricesTail.size());
    // A capacity below what the array holds cannot come from a list; fall back to what adds would have grown.
    const int32_t capacity =
        player.pricesCapacity >= used ? player.pricesCapacity
                                      : std::max(PlayerData::capacityAfterAdds(player.prices.size()), used);
    // Ids follow the order in which the root meets its objects: level 3, list 4, array 5. With a
    // null level the list moves up to 3 and the array to 4.
    int32_t nextId = libraryId + 1;
    const int32_t levelId = player.level ? nextId++ : 0;
    const int32_t listId = player.pricesNull ? 0 : nextId++; // a null takes no id
    const int32_t itemsId = player.pricesNull ? 0 : nextId++;
    const std::string listName = Names::floatList();

    Stream out;
    out.header();
    out.byte(ClassWithMembersAndTypes);
    out.int32(rootId);
    out.text(Names::playerClass);
    out.names({"level", "resource", "playCounter", "progressStartLevel", "progressEndLevel", "monsterIndex", "prices"});
    // One code per name above, in the same order. The extra type data follows in that order too: a
    // primitive code for each of the five numbers, then class name and library for 'prices'; a
    // string has none.
    out.bytes({String, Primitive, Primitive, Primitive, Primitive, Primitive, SystemClass});
    out.bytes({Single, Int32, Int32, Int32, Int32});
    out.text(listName);
    out.int32(libraryId);
    if (player.level) {
        out.byte(BinaryObjectString);
        out.int32(levelId);
        out.text(*player.level);
    } else {
        out.byte(ObjectNull);
    }
    out.single(player.resource);
    out.int32(player.playCounter);
    out.int32(player.progressStartLevel);
    out.int32(player.progressEndLevel);
    out.int32(player.monsterIndex);
    if (player.pricesNull) {
        out.byte(ObjectNull);
        return out.take();
    }
    out.reference(listId);

    out.byte(SystemClassWithMembersAndTypes);
    out.int32(listId);
    out.text(listName);
    out.names({"_items", "_size", "_version"});
    out.bytes({PrimitiveArray, Primitive, Primitive});
    out.bytes({Single, Int32, Int32});
    out.reference(itemsId);
    out.int32(size);
    out.int32(player.pricesVersion);

    out.byte(ArraySinglePrimitive);
    out.int32(itemsId);
    out.int32(capacity);
    out.byte(Single);
    for (float price : player.prices) {
        out.single(price);
    }
    // Values past the list's size are kept, so that a file read with them is written back with
    // them.
    for (float spare : player.pricesTail) {
        out.single(spare);
    }
    for (int32_t slot = used; slot < capacity; ++slot) {
        out.single(0.0f);
    }
    std::string bytes = out.take();
    checkFileSize(bytes);
    return bytes;
}

std::string SaveFileWriter::writeGrid(const GridData& grid) {
    checkGrid(grid);
    // Pairs need storage; a standard reader drops every pair when the bucket count is 0.
    const bool storage = grid.hasStorage || !grid.currentGrid.empty();
    // Only a grid with storage has a non-positive bucket count replaced, by at least 3; otherwise
    // the given count stands, which checkGrid has held to 0 for a grid that is not null.
    const int32_t hashSize =
        storage && grid.hashSize <= 0 ? std::max(GridData::hashSizeAfterAdds(grid.currentGrid.size()), 3) : grid.hashSize;
    // Nothing before the dictionary is optional here, so the ids can be constants; 5 goes unused
    // when there is no storage.
    const int32_t dictionaryId = 3;
    const int32_t comparerId = 4;
    const int32_t pairsId = 5;
    const int32_t firstPairId = -6; // value-type elements take negated ids from the same counter
    const std::string dictionaryName = Names::intDictionary();
    const std::string comparerName = Names::intComparer();
    const std::string pairName = Names::intPair();

    Stream out;
    out.header();
    out.byte(ClassWithMembersAndTypes);
    out.int32(rootId);
    out.text(Names::gridClass);
    out.names({"currentGrid"});
    out.byte(SystemClass);
    out.text(dictionaryName);
    out.int32(libraryId);
    if (grid.nullGrid) {
        out.byte(ObjectNull);
        return out.take();
    }
    out.reference(dictionaryId);

    out.byte(SystemClassWithMembersAndTypes);
    out.int32(dictionaryId);
    out.text(dictionaryName);
    // Without storage the pairs member is missing altogether, not null, so names, type codes, type
    // data and values must all leave it out together.
    if (storage) {
        out.names({"Version", "Comparer", "HashSize", "KeyValuePairs"});
        out.bytes({Primitive, SystemClass, Primitive, SystemClass});
    } else {
        out.names({"Version", "Comparer", "HashSize"});
        out.bytes({Primitive, SystemClass, Primitive});
    }
    out.byte(Int32);
    out.text(comparerName);
    out.byte(Int32);
    if (storage) {
        out.text(Names::intPairArray());
    }
    out.int32(grid.version);
    out.reference(comparerId);
    out.int32(hashSize);
    if (storage) {
        out.reference(pairsId);
    }

    // The comparer comes before the pairs because its reference was written first. It has no
    // members, hence the count of 0 and no type codes.
    out.byte(SystemClassWithMembersAndTypes);
    out.int32(comparerId);
    out.text(comparerName);
    out.int32(0);

    if (storage) {
        out.byte(BinaryArray);
        out.int32(pairsId);
        out.byte(0); // single, zero-based
        out.int32(1);
        out.int32(static_cast<int32_t>(grid.currentGrid.size()));
        out.byte(SystemClass);
        out.text(pairName);
        int32_t pairId = firstPairId;
        for (const auto& [key, value] : grid.currentGrid) {
            // Only the first pair spells out the class layout; later ones name its id and give
            // just their values. Three pairs get the ids -6, -7 and -8, and the last two both
            // point back to -6.
            if (pairId == firstPairId) {
                out.byte(SystemClassWithMembersAndTypes);
                out.int32(pairId);
                out.text(pairName);
                out.names({"key", "value"});
                out.bytes({Primitive, Primitive, Int32, Int32});
            } else {
                out.byte(ClassWithId);
                out.int32(pairId);
                out.int32(firstPairId);
            }
            out.int32(key);
            out.int32(value);
            --pairId;
        }
    }
    std::string bytes = out.take();
    checkFileSize(bytes);
    return bytes;
}

} // namespace Quirn::Common
