/*
 * Builds save-file streams as byte strings, from single numbers up to whole class records, lists
 * and dictionaries. The small encoders are joined into records, and a caller concatenates records
 * in the order it wants between a header and an end byte. Member values arrive already encoded, so
 * a test may pass an inline record, a reference or a null in the same place. Ids, sizes and
 * versions are written as given and not checked against each other, which lets a test lay out
 * inconsistent streams too.
 */
#include "StreamBuilder.h"

#include "Quirn/Save/SaveFileNames.h"

#include <bit>

namespace savetest {

namespace Names = Quirn::Common::SaveFileNames;

// Takes ints so that callers can list values such as 0xFF without a narrowing error; only the low
// eight bits are kept.
Bytes u8(std::initializer_list<int> values) {
    Bytes out;
    for (int value : values) {
        out += static_cast<char>(value);
    }
    return out;
}

Bytes i32(int32_t value) {
    // Unsigned, so the shifts bring in zeros and the low byte goes first: -1 becomes FF FF FF FF
    // and 3 becomes 03 00 00 00.
    const auto bits = static_cast<uint32_t>(value);
    return u8({int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF), int(bits >> 24)});
}

// Stores the float's bit pattern, not its converted value: 100.0f is 0x42C80000 and comes out as
// 00 00 C8 42.
Bytes f32(float value) { return i32(std::bit_cast<int32_t>(value)); }

Bytes lps(std::string_view text) {
    Bytes out;
    auto length = static_cast<uint32_t>(text.size());
    // Each byte holds seven bits, lowest first, and the high bit says that more follow. A length
    // of 200 gives C8 and then 01, while 127 still fits in one byte.
    while (length >= 0x80) {
        out += static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    out += static_cast<char>(length);
    return out + std::string(text);
}

Bytes header(int32_t rootId) { return u8({0}) + i32(rootId) + i32(-1) + i32(1) + i32(0); }
Bytes library(int32_t id, std::string_view name) { return u8({12}) + i32(id) + lps(name); }
Bytes quirnLibrary(int32_t id) { return library(id, Names::library); }
Bytes ref(int32_t id) { return u8({9}) + i32(id); }
Bytes null() { return u8({10}); }
Bytes string(int32_t id, std::string_view text) { return u8({6}) + i32(id) + lps(text); }
Bytes end() { return u8({11}); }

Member int32Member(std::string name, int32_t value) { return {std::move(name), 0, u8({8}), i32(value)}; }
Member singleMember(std::string name, float value) { return {std::move(name), 0, u8({11}), f32(value)}; }
// Strings need no extra type information, so this member adds nothing to the info block.
Member stringMember(std::string name, Bytes value) { return {std::move(name), 1, {}, std::move(value)}; }
Member classMember(std::string name, std::string_view className, Bytes value) {
    return {std::move(name), 3, lps(className), std::move(value)};
}
Member singleArrayMember(std::string name, Bytes value) { return {std::move(name), 7, u8({11}), std::move(value)}; }

namespace {

// The layout holds all names, then all type bytes, then all infos, which is why it takes three
// passes instead of one per member.
Bytes memberLayout(std::string_view className, const std::vector<Member>& members) {
    Bytes out = lps(className) + i32(static_cast<int32_t>(members.size()));
    for (const Member& member : members) {
        out += lps(member.name);
    }
    for (const Member& member : members) {
        out += static_cast<char>(member.type);
    }
    for (const Member& member : members) {
        out += member.info;
    }
    return out;
}

// Values carry no names, so they must follow the order in which the layout listed the members.
Bytes memberValues(const std::vector<Member>& members) {
    Bytes out;
    for (const Member& member : members) {
        out += member.value;
    }
    return out;
}

} // namespace

// Unlike a system class, this record names its library, and that id sits between the layout and
// the values.
Bytes classRecord(int32_t id, std::string_view className, const std::vector<Member>& members, int32_t libraryId) {
    return u8({5}) + i32(id) + memberLayout(className, members) + i32(libraryId) + memberValues(members);
}

Bytes systemClassRecord(int32_t id, std::string_view className, const std::vector<Member>& members) {
    return u8({4}) + i32(id) + memberLayout(className, members) + memberValues(members);
}

std::vector<Member> playerMembers(Bytes level, Bytes prices) {
    return {stringMember("level", std::move(level)),
            singleMember("resource", 100.0f),
            int32Member("playCounter", 3),
            int32Member("progressStartLevel", 1),
            int32Member("progressEndLevel", 1),
            int32Member("monsterIndex", 0),
            classMember("prices", Names::floatList(), std::move(prices))};
}

Bytes listRecord(int32_t id, Bytes items, int32_t size, int32_t version) {
    return systemClassRecord(id, Names::floatList(),
                             {singleArrayMember("_items", std::move(items)), int32Member("_size", size),
                              int32Member("_version", version)});
}

// The length is the number of slots, so unused capacity has to be passed in as explicit values.
Bytes singleArray(int32_t id, const std::vector<float>& slots) {
    Bytes out = u8({15}) + i32(id) + i32(static_cast<int32_t>(slots.size())) + u8({11});
    for (float slot : slots) {
        out += f32(slot);
    }
    return out;
}

std::vector<Member> dictionaryMembers(int32_t version, Bytes comparer, int32_t hashSize, std::optional<Bytes> pairs) {
    std::vector<Member> members = {int32Member("Version", version),
                                   classMember("Comparer", Names::intComparer(), std::move(comparer)),
                                   int32Member("HashSize", hashSize)};
    // Without pairs the member is left out of the layout altogether, not written as null, and the
    // record declares three members.
    if (pairs) {
        members.push_back(classMember("KeyValuePairs", Names::intPairArray(), std::move(*pairs)));
    }
    return members;
}

Bytes comparerRecord(int32_t id) { return systemClassRecord(id, Names::intComparer(), {}); }

// Ids count down from the first: with firstPairId -4, three pairs get -4, -5 and -6, and the last
// two name -4 as the source of their layout.
Bytes pairArray(int32_t id, const std::vector<std::pair<int32_t, int32_t>>& pairs, int32_t firstPairId) {
    Bytes out = u8({7}) + i32(id) + u8({0}) + i32(1) + i32(static_cast<int32_t>(pairs.size())) + u8({3}) +
                lps(Names::intPair());
    int32_t pairId = firstPairId;
    for (const auto& [key, value] : pairs) {
        if (pairId == firstPairId) {
            out += systemClassRecord(pairId, Names::intPair(), {int32Member("key", key), int32Member("value", value)});
        } else {
            out += u8({1}) + i32(pairId) + i32(firstPairId) + i32(key) + i32(value);
        }
        --pairId;
    }
    return out;
}

} // namespace savetest
