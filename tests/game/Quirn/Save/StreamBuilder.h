#pragma once
// Hand assembly of save-file records, so tests can lay out streams the way other writers might:
// other ids, other record order, inline values, members in another order.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace savetest {

using Bytes = std::string;

Bytes u8(std::initializer_list<int> values);
Bytes i32(int32_t value);
Bytes f32(float value);
Bytes lps(std::string_view text); // shortest 7-bit length prefix, then the text

Bytes header(int32_t rootId = 1);
Bytes library(int32_t id, std::string_view name);
Bytes quirnLibrary(int32_t id = 2);
Bytes ref(int32_t id);
Bytes null();
Bytes string(int32_t id, std::string_view text);
Bytes end();

struct Member {
    std::string name;
    uint8_t type;
    Bytes info;
    Bytes value;
};
Member int32Member(std::string name, int32_t value);
Member singleMember(std::string name, float value);
Member stringMember(std::string name, Bytes value);
Member classMember(std::string name, std::string_view className, Bytes value);
Member singleArrayMember(std::string name, Bytes value);

Bytes classRecord(int32_t id, std::string_view className, const std::vector<Member>& members, int32_t libraryId);
Bytes systemClassRecord(int32_t id, std::string_view className, const std::vector<Member>& members);

// The player of the worked example (level "Level01", 100, 3, 1, 1, 0) with the given level and list values.
std::vector<Member> playerMembers(Bytes level, Bytes prices);
Bytes listRecord(int32_t id, Bytes items, int32_t size, int32_t version);
Bytes singleArray(int32_t id, const std::vector<float>& slots);

std::vector<Member> dictionaryMembers(int32_t version, Bytes comparer, int32_t hashSize, std::optional<Bytes> pairs);
Bytes comparerRecord(int32_t id);
// Record 7 with its elements: the first pair carries the class record, later ones refer to it.
Bytes pairArray(int32_t id, const std::vector<std::pair<int32_t, int32_t>>& pairs, int32_t firstPairId);

} // namespace savetest
