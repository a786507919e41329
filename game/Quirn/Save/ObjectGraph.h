#pragma once
// The object graph of a save file as records describe it, before it is mapped onto our records.
// Inline records are stored like top-level ones; a member holding one refers to it by id.
// Names and texts are views into the parsed bytes (or into the graph's own names), so the graph is
// valid only while those bytes are; members and values sit in flat lists that a new parse reuses.
#include "Quirn/Save/IdTable.h"

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quirn::Common {

enum class BinaryType : uint8_t { Primitive = 0, String = 1, SystemClass = 3, PrimitiveArray = 7 };

enum class PrimitiveType : uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
    SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
};

struct MemberInfo {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive and PrimitiveArray
    std::string_view className;                    // SystemClass, with assemblies stripped
};

struct ClassInfo {
    std::string_view name; // with assemblies stripped for system classes
    bool system = false;
    uint32_t firstMember = 0; // in ObjectGraph::members
    uint32_t memberCount = 0;
};

struct Value {
    enum class Kind : uint8_t { Null, Primitive, Reference, Opaque };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Int32;
    int32_t id = 0;     // Reference
    uint64_t bits = 0;  // Primitive: the raw little-endian value (Opaque: not kept)
};

struct GraphObject {
    enum class Kind : uint8_t { String, Class, PrimitiveArray, ClassArray };
    Kind kind = Kind::String;
    std::string_view text;   // String
    uint32_t classIndex = 0; // Class
    // Class: one value per member; ClassArray: one per element (in ObjectGraph::values).
    uint32_t firstValue = 0;
    uint32_t valueCount = 0;
    PrimitiveType primitive = PrimitiveType::Int32; // PrimitiveArray
    std::string_view raw;                           // PrimitiveArray: the elements' bytes, in the input
    int32_t length = 0;                             // PrimitiveArray
    MemberInfo element;                             // ClassArray: the element type
};

struct ObjectGraph {
    int32_t rootId = 0;
    std::vector<ClassInfo> classes;
    std::vector<MemberInfo> members;
    std::vector<GraphObject> objects;
    std::vector<Value> values;
    IdTable indexById;

    const GraphObject* find(int32_t id) const;
    const ClassInfo& classOf(const GraphObject& object) const { return classes[object.classIndex]; }
    std::span<const MemberInfo> membersOf(const ClassInfo& info) const {
        return {members.data() + info.firstMember, info.memberCount};
    }
    std::span<const Value> valuesOf(const GraphObject& object) const {
        return {values.data() + object.firstValue, object.valueCount};
    }
    // The member called `memberName`, and its position, or null.
    const MemberInfo* member(const ClassInfo& info, std::string_view memberName, std::size_t* index) const;

    // Keeps a name the input does not hold as it stands (a reduced type name); the view stays valid
    // until the next clear().
    std::string_view keepName(std::string name);

    // Empties the graph, keeping its storage for the next parse.
    void clear();
    // Empties it and lets go of the storage a large stream left behind.
    void trim();

private:
    std::deque<std::string> names_; // a deque: the views handed out stay put as it grows
    std::size_t namesUsed_ = 0;
};

} // namespace Quirn::Common
