#pragma once
// Turns the records of a save file into an ObjectGraph, checking the stream's syntax as it goes:
// every length is bounded by what is left of the input and by fixed limits, nesting is bounded,
// ids are unique, and every reference resolves to an object of the kind its member declares.
#include "Quirn/Save/ByteCursor.h"
#include "Quirn/Save/ObjectGraph.h"

#include <string_view>
#include <unordered_map>

namespace Quirn::Common {

class RecordParser {
public:
    static constexpr std::size_t maxInputBytes = 4u << 20;
    static constexpr std::size_t maxTextBytes = 64u << 10;
    static constexpr int32_t maxMembers = 1024;
    static constexpr int32_t maxArrayLength = 1 << 20;
    static constexpr int maxNesting = 32;

    // Throws SaveFileError when the bytes are not one well-formed stream of the supported records.
    static ObjectGraph parse(std::string_view bytes);

private:
    explicit RecordParser(std::string_view bytes);

    void readHeader();
    void readLibrary();
    int32_t readObject(uint8_t recordType, int depth);
    int32_t readClass(uint8_t recordType, int depth);
    int32_t readPrimitiveArray();
    int32_t readClassArray(int depth);
    Value readValue(const MemberInfo& type, int depth);
    Value readPrimitive(PrimitiveType type);
    uint32_t readClassInfo(uint8_t recordType);
    void readTypeInfo(MemberInfo& member);
    PrimitiveType readPrimitiveType(bool fixedSizeOnly);
    int32_t readId();
    uint32_t add(int32_t id, GraphObject object);
    void spend();

    void checkReferences() const;
    void checkValue(const Value& value, const MemberInfo& type) const;

    ByteCursor in_;
    ObjectGraph graph_;
    std::unordered_map<int32_t, std::string> libraries_; // id -> simple name
    std::size_t budget_;
};

} // namespace Quirn::Common
