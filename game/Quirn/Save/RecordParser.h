#pragma once
// Turns the records of a save file into an ObjectGraph, checking the stream's syntax as it goes:
// every length is bounded by what is left of the input and by fixed limits, nesting is bounded,
// ids are unique, and every reference resolves to an object of the kind its member declares.
#include "Quirn/Save/ByteCursor.h"
#include "Quirn/Save/ObjectGraph.h"

#include <span>
#include <string_view>
#include <vector>

namespace Quirn::Common {

class RecordParser {
public:
    static constexpr std::size_t maxInputBytes = 4u << 20;
    static constexpr std::size_t maxTextBytes = 64u << 10;
    static constexpr int32_t maxMembers = 1024;
    static constexpr int32_t maxArrayLength = 1 << 20;
    static constexpr int maxNesting = 32;

    // Throws SaveFileError when the bytes are not one well-formed stream of the supported records.
    // The graph refers into `bytes` and lasts until the next parse, which reuses its storage.
    const ObjectGraph& parse(std::string_view bytes);
    // Empties the graph and lets go of the storage a large stream left behind.
    void trim();

private:
    void start(std::string_view bytes);
    void readHeader();
    void readLibrary();
    int32_t readObject(uint8_t recordType, int depth);
    int32_t readClass(uint8_t recordType, int depth);
    int32_t readPrimitiveArray();
    int32_t readClassArray(int depth);
    Value readValue(const MemberInfo& type, int depth);
    Value readPrimitive(PrimitiveType type);
    uint32_t readClassInfo(uint8_t recordType);
    bool namesRepeat(std::span<const MemberInfo> members);
    void readTypeInfo(MemberInfo& member);
    std::string_view systemTypeName(std::string_view name);
    PrimitiveType readPrimitiveType(bool fixedSizeOnly);
    int32_t readId();
    uint32_t add(int32_t id, const GraphObject& object);
    void spend();

    void checkReferences() const;
    void checkValue(const Value& value, const MemberInfo& type) const;

    ByteCursor in_{std::string_view()};
    ObjectGraph graph_;
    IdTable libraryIds_;                          // id -> index in libraryNames_
    std::vector<std::string_view> libraryNames_;  // simple names
    std::vector<std::string_view> sortedNames_;   // scratch for the duplicate check of a large class
    std::size_t budget_ = 0;
};

} // namespace Quirn::Common
