#include "Quirn/Save/RecordParser.h"

#include "Quirn/Save/RecordType.h"
#include "Quirn/Save/SaveFileError.h"
#include "Quirn/Save/SaveFileNames.h"

#include <algorithm>
#include <array>
#include <string>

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

// A standard writer's spelling of the system types in our files, beside their reduced forms: worked out
// once, so that reading those names costs a comparison.
struct KnownTypeName {
    std::string full;
    std::string reduced;
};

KnownTypeName known(std::string full) {
    std::string reduced = Names::withoutAssemblies(full);
    return {std::move(full), std::move(reduced)};
}

const std::array<KnownTypeName, 5>& knownTypeNames() {
    static const std::array<KnownTypeName, 5> names{known(Names::floatList()), known(Names::intDictionary()),
                                                    known(Names::intComparer()), known(Names::intPair()),
                                                    known(Names::intPairArray())};
    return names;
}

// Past this many members a class's names are sorted to find a repeat instead of compared in pairs.
constexpr std::size_t pairwiseMemberLimit = 16;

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

const ObjectGraph& RecordParser::parse(std::string_view bytes) {
    if (bytes.empty()) {
        throw SaveFileError("the stream is empty");
    }
    if (bytes.size() > maxInputBytes) {
        throw SaveFileError("the stream is larger than " + std::to_string(maxInputBytes) + " bytes");
    }
    start(bytes);
    readHeader();
    for (;;) {
        const uint8_t type = in_.byte();
        if (type == MessageEnd) {
            break;
        }
        if (type == BinaryLibrary) {
            readLibrary();
        } else if (type == MemberReference || type == ObjectNull) {
            in_.fail("record type " + std::to_string(type) + " outside a member value");
        } else {
            readObject(type, 0);
        }
    }
    if (!in_.atEnd()) {
        in_.fail("bytes after the end of the stream");
    }
    checkReferences();
    return graph_;
}

void RecordParser::trim() {
    graph_.trim();
    libraryIds_.clear();
    libraryIds_.trim();
    libraryNames_.clear();
    if (libraryNames_.capacity() > IdTable::flatLimit) {
        libraryNames_ = {};
    }
    if (sortedNames_.capacity() > static_cast<std::size_t>(maxMembers)) {
        sortedNames_ = {};
    }
}

void RecordParser::start(std::string_view bytes) {
    in_ = ByteCursor(bytes);
    budget_ = bytes.size();
    graph_.clear();
    libraryIds_.clear();
    libraryNames_.clear();
}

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
    const std::string_view name = Names::simpleLibraryName(in_.text(maxTextBytes));
    if (name.empty()) {
        in_.fail("library record without a name");
    }
    if (!libraryIds_.insert(id, static_cast<uint32_t>(libraryNames_.size()))) {
        in_.fail("library id " + std::to_string(id) + " is used twice");
    }
    libraryNames_.push_back(name);
}

int32_t RecordParser::readObject(uint8_t recordType, int depth) {
    if (depth > maxNesting) {
        in_.fail("records nested too deeply");
    }
    spend();
    switch (recordType) {
    case BinaryObjectString: {
        const int32_t id = readId();
        GraphObject text;
        text.kind = GraphObject::Kind::String;
        text.text = in_.text(maxTextBytes);
        add(id, text);
        return id;
    }
    case ClassWithId:
    case SystemClassWithMembersAndTypes:
    case ClassWithMembersAndTypes: return readClass(recordType, depth);
    case ArraySinglePrimitive: return readPrimitiveArray();
    case BinaryArray: return readClassArray(depth);
    default: break;
    }
    const bool known = recordType <= 17 || recordType == 21 || recordType == 22;
    in_.fail((known ? "unsupported record type " : "unknown record type ") + std::to_string(recordType));
}

int32_t RecordParser::readClass(uint8_t recordType, int depth) {
    const int32_t id = readId();
    uint32_t classIndex = 0;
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
    instance.firstValue = static_cast<uint32_t>(graph_.values.size());
    const ClassInfo info = graph_.classes[classIndex];
    instance.valueCount = info.memberCount;
    add(id, instance);

    // The values' slots first: inline records among them put theirs after.
    graph_.values.resize(instance.firstValue + info.memberCount);
    for (uint32_t i = 0; i < info.memberCount; ++i) {
        const MemberInfo member = graph_.members[info.firstMember + i]; // a copy: nested classes add members
        const Value value = readValue(member, depth);
        graph_.values[instance.firstValue + i] = value;
    }
    return id;
}

uint32_t RecordParser::readClassInfo(uint8_t recordType) {
    ClassInfo info;
    info.system = recordType == SystemClassWithMembersAndTypes;
    const std::string_view name = in_.text(maxTextBytes);
    const auto quoted = [&] { return "class '" + std::string(name) + "'"; };
    const int32_t count = in_.int32();
    // Each member takes at least a name prefix and a type byte.
    if (count < 0 || count > maxMembers || static_cast<std::size_t>(count) * 2 > in_.remaining()) {
        in_.fail(quoted() + " has an invalid member count " + std::to_string(count));
    }
    info.firstMember = static_cast<uint32_t>(graph_.members.size());
    info.memberCount = static_cast<uint32_t>(count);
    graph_.members.resize(info.firstMember + info.memberCount);
    const std::span<MemberInfo> members(graph_.members.data() + info.firstMember, info.memberCount);
    for (MemberInfo& member : members) {
        member.name = in_.text(maxTextBytes);
    }
    if (namesRepeat(members)) {
        in_.fail(quoted() + " names a member twice");
    }
    for (MemberInfo& member : members) {
        const uint8_t type = in_.byte();
        if (type == 2 || type == 4 || type == 5 || type == 6) {
            in_.fail("unsupported member type " + std::to_string(type) + " in " + quoted());
        }
        if (type != 0 && type != 1 && type != 3 && type != 7) {
            in_.fail("unknown member type " + std::to_string(type) + " in " + quoted());
        }
        member.type = static_cast<BinaryType>(type);
    }
    for (MemberInfo& member : members) {
        readTypeInfo(member);
    }
    if (info.system) {
        info.name = systemTypeName(name);
    } else {
        const int32_t libraryId = in_.int32();
        const uint32_t* library = libraryIds_.find(libraryId);
        if (!library) {
            in_.fail(quoted() + " refers to unknown library id " + std::to_string(libraryId));
        }
        const std::string_view libraryName = libraryNames_[*library];
        const bool ours =
            libraryName == Names::libraryName && (name == Names::playerClass || name == Names::gridClass);
        if (!ours) {
            in_.fail("unknown " + quoted() + " in library '" + std::string(libraryName) + "'");
        }
        info.name = name;
    }
    graph_.classes.push_back(info);
    return static_cast<uint32_t>(graph_.classes.size() - 1);
}

bool RecordParser::namesRepeat(std::span<const MemberInfo> members) {
    if (members.size() <= pairwiseMemberLimit) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            for (std::size_t j = i + 1; j < members.size(); ++j) {
                if (members[i].name == members[j].name) {
                    return true;
                }
            }
        }
        return false;
    }
    sortedNames_.clear();
    for (const MemberInfo& member : members) {
        sortedNames_.push_back(member.name);
    }
    std::sort(sortedNames_.begin(), sortedNames_.end());
    return std::adjacent_find(sortedNames_.begin(), sortedNames_.end()) != sortedNames_.end();
}

// The name with every generic argument reduced to its type name (see SaveFileNames::withoutAssemblies).
std::string_view RecordParser::systemTypeName(std::string_view name) {
    if (name.find('[') == std::string_view::npos) {
        return name; // no generic arguments: nothing to reduce
    }
    for (const KnownTypeName& known : knownTypeNames()) {
        if (name == known.full) {
            return known.reduced;
        }
    }
    return graph_.keepName(Names::withoutAssemblies(name));
}

void RecordParser::readTypeInfo(MemberInfo& member) {
    switch (member.type) {
    case BinaryType::Primitive: member.primitive = readPrimitiveType(false); break;
    case BinaryType::PrimitiveArray: member.primitive = readPrimitiveType(true); break;
    case BinaryType::SystemClass: member.className = systemTypeName(in_.text(maxTextBytes)); break;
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
    if (length < 0 || length > maxArrayLength || static_cast<std::size_t>(length) * size > in_.remaining()) {
        in_.fail("invalid array length " + std::to_string(length));
    }
    array.length = length;
    array.raw = in_.take(static_cast<std::size_t>(length) * size);
    add(id, array);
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
    if (length < 0 || length > maxArrayLength || static_cast<std::size_t>(length) * elementBytes > in_.remaining()) {
        in_.fail("invalid array length " + std::to_string(length));
    }
    array.firstValue = static_cast<uint32_t>(graph_.values.size());
    array.valueCount = static_cast<uint32_t>(length);
    add(id, array);
    graph_.values.resize(array.firstValue + array.valueCount);
    for (uint32_t i = 0; i < array.valueCount; ++i) {
        const Value value = readValue(array.element, depth);
        graph_.values[array.firstValue + i] = value;
    }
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
        value.kind = Value::Kind::Opaque;
        return value;
    }
    if (type == PrimitiveType::Char) {
        const uint8_t lead = in_.byte();
        const int continuation = utf8Continuation(lead);
        char character[4] = {static_cast<char>(lead)};
        if (continuation > 0) {
            const std::string_view rest = in_.take(static_cast<std::size_t>(continuation));
            std::copy(rest.begin(), rest.end(), character + 1);
        }
        if (continuation < 0 || !isValidUtf8({character, static_cast<std::size_t>(1 + continuation)})) {
            in_.fail("invalid character value");
        }
        value.kind = Value::Kind::Opaque;
        return value;
    }
    std::string_view raw = in_.take(sizeOf(type));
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

uint32_t RecordParser::add(int32_t id, const GraphObject& object) {
    const auto index = static_cast<uint32_t>(graph_.objects.size());
    if (!graph_.indexById.insert(id, index)) {
        in_.fail("object id " + std::to_string(id) + " is used twice");
    }
    graph_.objects.push_back(object);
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
    for (const GraphObject& object : graph_.objects) {
        if (object.kind == GraphObject::Kind::Class) {
            const std::span<const MemberInfo> members = graph_.membersOf(graph_.classOf(object));
            const std::span<const Value> values = graph_.valuesOf(object);
            for (std::size_t i = 0; i < values.size(); ++i) {
                checkValue(values[i], members[i]);
            }
        } else if (object.kind == GraphObject::Kind::ClassArray) {
            for (const Value& value : graph_.valuesOf(object)) {
                checkValue(value, object.element);
            }
        }
    }
}

void RecordParser::checkValue(const Value& value, const MemberInfo& type) const {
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
        fits = target->kind == GraphObject::Kind::Class || target->kind == GraphObject::Kind::ClassArray;
        break;
    case BinaryType::PrimitiveArray:
        fits = target->kind == GraphObject::Kind::PrimitiveArray && target->primitive == type.primitive;
        break;
    case BinaryType::Primitive: break;
    }
    if (!fits) {
        throw SaveFileError("member '" + std::string(type.name) + "' holds " + kindName(target->kind) + " of the wrong type");
    }
}

} // namespace Quirn::Common
