#pragma once
// The object graph of a save file as records describe it, before it is mapped onto our records.
// Inline records are stored like top-level ones; a member holding one refers to it by id.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quirn::Common {

enum class BinaryType : uint8_t { Primitive = 0, String = 1, SystemClass = 3, PrimitiveArray = 7 };

enum class PrimitiveType : uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
    SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
};

struct MemberInfo {
    std::string name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive and PrimitiveArray
    std::string className;                         // SystemClass, with assemblies stripped
};

struct ClassInfo {
    std::string name; // with assemblies stripped for system classes
    bool system = false;
    std::vector<MemberInfo> members;

    const MemberInfo* member(std::string_view memberName, std::size_t* index) const;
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
    std::string text;          // String
    uint32_t classIndex = 0;   // Class
    std::vector<Value> values; // Class: one per member; ClassArray: one per element
    PrimitiveType primitive = PrimitiveType::Int32; // PrimitiveArray
    std::string_view raw;                           // PrimitiveArray: the elements' bytes, in the input
    int32_t length = 0;                             // PrimitiveArray
    MemberInfo element;                             // ClassArray: the element type
};

struct ObjectGraph {
    int32_t rootId = 0;
    std::deque<ClassInfo> classes; // stable while nested records add more
    std::vector<GraphObject> objects;
    std::unordered_map<int32_t, uint32_t> indexById;

    const GraphObject* find(int32_t id) const;
    const ClassInfo& classOf(const GraphObject& object) const { return classes[object.classIndex]; }
};

} // namespace Quirn::Common
