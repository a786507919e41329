/*
 * Parses a binary object-graph stream into a flat ObjectGraph. After the header, parse() reads
 * records until the end marker; readObject dispatches on the record type, and class and array
 * records call readValue for their contents, which calls readObject again for nested records. Each
 * object is stored through add() under its id, and nested ones are linked by reference. Ids may
 * point forward, so checkReferences runs once everything is read. Anything unexpected throws
 * SaveFileError, and no partial graph is returned.
 */
#include "Quirn/Save/RecordParser.h"

#include "Quirn/Save/RecordType.h"
#include "Quirn/Save/SaveFileError.h"
#include "Quirn/Save/SaveFileNames.h"

#include <algorithm>

namespace Quirn::Common {

namespace {

namespace Names = SaveFileNames;

// Byte size of a primitive's encoding; 0 for the two whose size varies.
std::size_t sizeOf(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    // Callers must deal with these two before relying on the size: readPrimitive handles them
    // first, and readPrimitiveType(true) refuses them as array elements.
    case PrimitiveType::Char:
    case PrimitiveType::Decimal: return 0;
    }
    return 0;
}

// Continuation bytes after a UTF-8 lead byte, or -1 when it cannot start a character.
int utf8Continuation(uint8_t lead) {
    if (lead < 0x80) {
        return 0;
    }
    // These ranges match those in isValidUtf8, which readPrimitive applies to the assembled
    // character afterwards, so the two should change together.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 1;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 2;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 3;
    }
    return -1;
}

const char* kindName(GraphObject::Kind kind) {
    switch (kind) {
    case GraphObject::Kind::String: return "a string";
    case GraphObject::Kind::Class: return "a class instance";
    case GraphObject::Kind::PrimitiveArray: return "a primitive array";
    case GraphObject::Kind::ClassArray: return "an array";
    }
    return "an object";
}

} // namespace

ObjectGraph RecordParser::parse(std::string_view bytes) {
    if (bytes.empty()) {
        throw SaveFileError("the stream is empty");
    }
    if (bytes.size() > maxInputBytes) {
        throw SaveFileError("the stream is larger than " + std::to_string(maxInputBytes) + " bytes");
    }
    RecordParser parser(bytes);
    parser.readHeader();
    for (;;) {
        const uint8_t type = parser.in_.byte();
        if (type == MessageEnd) {
            break;
        }
        if (type == BinaryLibrary) {
            parser.readLibrary();
        } else if (type == MemberReference || type == ObjectNull) {
            // At the top level there is no member or element that could hold a reference or a
            // null.
            parser.in_.fail("record type " + std::to_string(type) + " outside a member value");
        } else {
            parser.readObject(type, 0);
        }
    }
    if (!parser.in_.atEnd()) {
        parser.in_.fail("bytes after the end of the stream");
    }
    parser.checkReferences();
    // graph_ is a member and not a local, so without the move the whole graph would be copied.
    return std::move(parser.graph_);
}

// The budget is one unit per input byte; spend() takes one for each record and each value.
RecordParser::RecordParser(std::string_view bytes) : in_(bytes), budget_(bytes.size()) {}

void RecordParser::readHeader() {
    if (in_.byte() != SerializedStreamHeader) {
        // Thrown directly and not through fail(), so the message carries no offset.
        throw SaveFileError("not a binary object-graph stream (no header record)");
    }
    // Not checked here, since the root object has yet to be read; checkReferences looks it up at
    // the end.
    graph_.rootId = in_.int32();
    in_.int32(); // header id: only remoting headers use it
    const int32_t major = in_.int32();
    const int32_t minor = in_.int32();
    if (major != 1 || minor != 0) {
        in_.fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
}

void RecordParser::readLibrary() {
    spend();
    const int32_t id = readId();
    std::string_view name = in_.text(maxTextBytes);
    if (Names::simpleLibraryName(name).empty()) {
        in_.fail("library record without a name");
    }
    // Libraries have a map of their own, so a library and an object may share a number. The simple
    // name is stored because readClassInfo compares it with Names::libraryName.
    if (!libraries_.emplace(id, std::string(Names::simpleLibraryName(name))).second) {
        in_.fail("library id " + std::to_string(id) + " is used twice");
    }
}

int32_t RecordParser::readObject(uint8_t recordType, int depth) {
    // Top-level records have depth 0 and readValue adds one per level. The limit bounds the
    // recursion, and with it the call stack, whatever the input nests.
    if (depth > maxNesting) {
        in_.fail("records nested too deeply");
    }
    spend();
    switch (recordType) {
    case BinaryObjectString: {
        const int32_t id = readId();
        GraphObject text;
        text.kind = GraphObject::Kind::String;
        text.text = std::string(in_.text(maxTextBytes));
        add(id, std::move(text));
        return id;
    }
    case ClassWithId:
    case SystemClassWithMembersAndTypes:
    case ClassWithMembersAndTypes: return readClass(recordType, depth);
    case ArraySinglePrimitive: return readPrimitiveArray();
    case BinaryArray: return readClassArray(depth);
    default: break;
    }
    // Only the wording of the message depends on this; both cases throw.
    const bool known = recordType <= 17 || recordType == 21 || recordType == 22;
    in_.fail((known ? "unsupported record type " : "unknown record type ") + std::to_string(recordType));
}

int32_t RecordParser::readClass(uint8_t recordType, int depth) {
    const int32_t id = readId();
    uint32_t classIndex = 0;
    // This record carries no member list of its own. It names an earlier object by id and shares
    // that object's class description.
    if (recordType == ClassWithId) {
        const int32_t metadataId = in_.int32();
        const GraphObject* model = graph_.find(metadataId);
        if (!model || model->kind != GraphObject::Kind::Class) {
            in_.fail("class record refers to unknown metadata id " + std::to_string(metadataId));
        }
        classIndex = model->classIndex;
    } else {
        classIndex = readClassInfo(recordType);
    }
    GraphObject instance;
    instance.kind = GraphObject::Kind::Class;
    instance.classIndex = classIndex;
    // Registered before its members are read, so a nested record can already name this id as its
    // class model. The index is kept instead of a reference because nested records grow the object
    // vector and may move its elements.
    const uint32_t index = add(id, std::move(instance));

    // This reference stays valid while nested records add classes, because appending to a deque
    // does not move its elements.
    const ClassInfo& info = graph_.classes[classIndex];
    std::vector<Value> values;
    values.reserve(info.members.size());
    for (const MemberInfo& member : info.members) {
        values.push_back(readValue(member, depth));
    }
    graph_.objects[index].values = std::move(values);
    return id;
}

// The stream stores members by column: all names, then all type bytes, then the extra type
// details, and for a non-system class the library id. The separate loops follow that order and
// cannot be merged.
uint32_t RecordParser::readClassInfo(uint8_t recordType) {
    ClassInfo info;
    info.system = recordType == SystemClassWithMembersAndTypes;
    const std::string name(in_.text(maxTextBytes));
    const int32_t count = in_.int32();
    // Each member takes at least a name prefix and a type byte.
    if (count < 0 || count > maxMembers || static_cast<std::size_t>(count) * 2 > in_.remaining()) {
        in_.fail("class '" + name + "' has an invalid member count " + std::to_string(count));
    }
    info.members.resize(static_cast<std::size_t>(count));
    for (MemberInfo& member : info.members) {
        member.name = std::string(in_.text(maxTextBytes));
    }
    // Sorting puts equal names side by side, so one pass finds a duplicate. The views point into
    // the member names, which stay unchanged meanwhile.
    std::vector<std::string_view> sorted;
    for (const MemberInfo& member : info.members) {
        sorted.push_back(member.name);
    }
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        in_.fail("class '" + name + "' names a member twice");
    }
    for (MemberInfo& member : info.members) {
        const uint8_t type = in_.byte();
        if (type == 2 || type == 4 || type == 5 || type == 6) {
            in_.fail("unsupported member type " + std::to_string(type) + " in class '" + name + "'");
        }
        if (type != 0 && type != 1 && type != 3 && type != 7) {
            in_.fail("unknown member type " + std::to_string(type) + " in class '" + name + "'");
        }
        // Only 0, 1, 3 and 7 get this far, and those are exactly the BinaryType values.
        member.type = static_cast<BinaryType>(type);
    }
    for (MemberInfo& member : info.members) {
        readTypeInfo(member);
    }
    if (info.system) {
        info.name = Names::withoutAssemblies(name);
    } else {
        const int32_t libraryId = in_.int32();
        auto library = libraries_.find(libraryId);
        if (library == libraries_.end()) {
            in_.fail("class '" + name + "' refers to unknown library id " + std::to_string(libraryId));
        }
        // A library class must be one of the two known records in the expected library. System
        // classes take the branch above and are accepted under any name.
        const bool ours = library->second == Names::libraryName &&
                          (name == Names::playerClass || name == Names::gridClass);
        if (!ours) {
            in_.fail("unknown class '" + name + "' in library '" + library->second + "'");
        }
        info.name = name;
    }
    graph_.classes.push_back(std::move(info));
    return static_cast<uint32_t>(graph_.classes.size() - 1);
}

void RecordParser::readTypeInfo(MemberInfo& member) {
    switch (member.type) {
    case BinaryType::Primitive: member.primitive = readPrimitiveType(false); break;
    case BinaryType::PrimitiveArray: member.primitive = readPrimitiveType(true); break;
    case BinaryType::SystemClass: member.className = Names::withoutAssemblies(in_.text(maxTextBytes)); break;
    case BinaryType::String: break;
    }
}

PrimitiveType RecordParser::readPrimitiveType(bool fixedSizeOnly) {
    const uint8_t type = in_.byte();
    // What passes is 1 to 3 and 5 to 16, exactly the values PrimitiveType defines, so the cast
    // below gives a named one.
    if (type == 0 || type == 4 || type > 16) {
        in_.fail("invalid primitive type " + std::to_string(type));
    }
    const auto primitive = static_cast<PrimitiveType>(type);
    if (fixedSizeOnly && sizeOf(primitive) == 0) {
        in_.fail("unsupported array element type " + std::to_string(type));
    }
    return primitive;
}

int32_t RecordParser::readPrimitiveArray() {
    const int32_t id = readId();
    const int32_t length = in_.int32();
    GraphObject array;
    array.kind = GraphObject::Kind::PrimitiveArray;
    array.primitive = readPrimitiveType(true);
    const std::size_t size = sizeOf(array.primitive);
    // The length limits are tested before the multiplication. Five Single elements need 20 bytes,
    // and the array is refused if fewer remain.
    if (length < 0 || length > maxArrayLength || static_cast<std::size_t>(length) * size > in_.remaining()) {
        in_.fail("invalid array length " + std::to_string(length));
    }
    array.length = length;
    // The elements stay in the input and only a view is kept, so the graph must not be used after
    // the input bytes are gone.
    array.raw = in_.take(static_cast<std::size_t>(length) * size);
    add(id, std::move(array));
    return id;
}

int32_t RecordParser::readClassArray(int depth) {
    const int32_t id = readId();
    if (const uint8_t shape = in_.byte(); shape != 0) {
        in_.fail("unsupported array shape " + std::to_string(shape));
    }
    if (const int32_t rank = in_.int32(); rank != 1) {
        in_.fail("unsupported array rank " + std::to_string(rank));
    }
    const int32_t length = in_.int32();
    GraphObject array;
    array.kind = GraphObject::Kind::ClassArray;
    const uint8_t type = in_.byte();
    if (type != 0 && type != 1 && type != 3 && type != 7) {
        in_.fail("unsupported array element type " + std::to_string(type));
    }
    array.element.name = "element";
    array.element.type = static_cast<BinaryType>(type);
    readTypeInfo(array.element);
    // Every element takes at least one byte (a primitive its full size).
    const std::size_t elementBytes =
        array.element.type == BinaryType::Primitive ? std::max<std::size_t>(sizeOf(array.element.primitive), 1) : 1;
    // Checked before the reserve below, so a false length cannot trigger a large allocation.
    if (length < 0 || length > maxArrayLength || static_cast<std::size_t>(length) * elementBytes > in_.remaining()) {
        in_.fail("invalid array length " + std::to_string(length));
    }
    // Copied because `array` is moved into the graph on the next line while the loop still needs
    // the element type.
    const MemberInfo element = array.element;
    // As in readClass, the id is registered first and the slot is found again by index once the
    // elements are read.
    const uint32_t index = add(id, std::move(array));
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(length));
    for (int32_t i = 0; i < length; ++i) {
        values.push_back(readValue(element, depth));
    }
    graph_.objects[index].values = std::move(values);
    return id;
}

Value RecordParser::readValue(const MemberInfo& type, int depth) {
    // A nested record pays twice, here and in readObject, which its type byte and four id bytes
    // more than cover.
    spend();
    // Primitive values are stored bare, without a record type byte in front.
    if (type.type == BinaryType::Primitive) {
        return readPrimitive(type.primitive);
    }
    uint8_t recordType = in_.byte();
    // A library record may come just before the first record that needs it.
    while (recordType == BinaryLibrary) {
        readLibrary();
        recordType = in_.byte();
    }
    Value value;
    switch (recordType) {
    case ObjectNull: value.kind = Value::Kind::Null; break;
    case MemberReference:
        value.kind = Value::Kind::Reference;
        // The target may come later in the stream, so it is not looked up yet.
        value.id = readId();
        break;
    default:
        value.kind = Value::Kind::Reference;
        // A nested record becomes a reference as well, so readers of the graph handle one form for
        // both.
        value.id = readObject(recordType, depth + 1);
        break;
    }
    return value;
}

Value RecordParser::readPrimitive(PrimitiveType type) {
    Value value;
    value.kind = Value::Kind::Primitive;
    value.primitive = type;
    if (type == PrimitiveType::Decimal) {
        in_.text(maxTextBytes); // decimals travel as text; nothing we read needs one
        // Opaque tells readers of the graph that the value was present and consumed but that its
        // bits were not kept.
        value.kind = Value::Kind::Opaque;
        return value;
    }
    if (type == PrimitiveType::Char) {
        const uint8_t lead = in_.byte();
        const int continuation = utf8Continuation(lead);
        std::string character(1, static_cast<char>(lead));
        // The lead byte alone decides how many more bytes belong to the character; a bad lead
        // takes none and fails below.
        if (continuation > 0) {
            character += in_.take(static_cast<std::size_t>(continuation));
        }
        if (continuation < 0 || !isValidUtf8(character)) {
            in_.fail("invalid character value");
        }
        value.kind = Value::Kind::Opaque;
        return value;
    }
    std::string_view raw = in_.take(sizeOf(type));
    // Builds the value from the last byte down: a Single stored as 00 00 80 3F gives 0x3F800000,
    // the bits of 1.0. Short values are zero-extended, so an Int32 of -1 is held as 0xFFFFFFFF and
    // has to be narrowed before use as a signed number.
    for (std::size_t i = raw.size(); i-- > 0;) {
        value.bits = (value.bits << 8) | static_cast<uint8_t>(raw[i]);
    }
    if (type == PrimitiveType::Boolean && value.bits > 1) {
        in_.fail("invalid boolean value");
    }
    return value;
}

int32_t RecordParser::readId() {
    const int32_t id = in_.int32();
    // Only zero is refused; negative ids are accepted.
    if (id == 0) {
        in_.fail("object id 0");
    }
    return id;
}

uint32_t RecordParser::add(int32_t id, GraphObject object) {
    const auto index = static_cast<uint32_t>(graph_.objects.size());
    // A duplicate id fails before the object is stored, so the map and the vector keep the same
    // number of entries and each index matches its object.
    if (!graph_.indexById.emplace(id, index).second) {
        in_.fail("object id " + std::to_string(id) + " is used twice");
    }
    graph_.objects.push_back(std::move(object));
    return index;
}

// Each record and value consumes input, so this never trips on a stream that parses; it caps the work
// if a future record type could be empty.
void RecordParser::spend() {
    if (budget_ == 0) {
        in_.fail("more records than the stream can hold");
    }
    --budget_;
}

void RecordParser::checkReferences() const {
    if (!graph_.find(graph_.rootId)) {
        throw SaveFileError("the root object " + std::to_string(graph_.rootId) + " is missing");
    }
    // Walks the flat list and does not follow references, so objects that refer to each other in a
    // cycle cannot make it loop.
    for (const GraphObject& object : graph_.objects) {
        if (object.kind == GraphObject::Kind::Class) {
            const ClassInfo& info = graph_.classOf(object);
            for (std::size_t i = 0; i < object.values.size(); ++i) {
                // readClass stores one value per member in member order, so the same index fits
                // both lists.
                checkValue(object.values[i], info.members[i]);
            }
        } else if (object.kind == GraphObject::Kind::ClassArray) {
            for (const Value& value : object.values) {
                checkValue(value, object.element);
            }
        }
    }
}

void RecordParser::checkValue(const Value& value, const MemberInfo& type) const {
    // Nulls are accepted for any member type, and primitive values were already read according to
    // theirs.
    if (value.kind != Value::Kind::Reference) {
        return;
    }
    const GraphObject* target = graph_.find(value.id);
    if (!target) {
        throw SaveFileError("reference to missing object " + std::to_string(value.id));
    }
    bool fits = false;
    switch (type.type) {
    case BinaryType::String: fits = target->kind == GraphObject::Kind::String; break;
    case BinaryType::SystemClass:
        // Only the kind of object is compared here, not the declared class name.
        fits = target->kind == GraphObject::Kind::Class || target->kind == GraphObject::Kind::ClassArray;
        break;
    case BinaryType::PrimitiveArray:
        // The element type must match too, so an Int32 array is refused where a Single array is
        // declared.
        fits = target->kind == GraphObject::Kind::PrimitiveArray && target->primitive == type.primitive;
        break;
    // Leaves `fits` false; readValue does not produce references for primitive members.
    case BinaryType::Primitive: break;
    }
    if (!fits) {
        throw SaveFileError("member '" + type.name + "' holds " + kindName(target->kind) + " of the wrong type");
    }
}

} // namespace Quirn::Common
