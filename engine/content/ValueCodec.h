/*
 * Converts typed values to and from JSON and copies them between live objects, with the conversion
 * chosen at compile time from the value's type. Control enters through readValue, writeValue and
 * copyValue, which select a ValueCodec specialisation; codecs for composite types call the entry
 * points again for their elements, so types nest freely. Failures are reported through
 * context.errors, and the first one ends the enclosing reads, which may leave a composite value
 * partly filled. References are only registered during a read and assigned later through a stored
 * address, so the object being read must stay where it is until then.
 */
#pragma once
// How each field type is read from JSON, written back and copied between live objects.
//
// Documents write vectors as arrays ([x, y, z]), rotations as Euler degrees, colours as [r, g, b, a]
// or "#rrggbb[aa]"; the writer uses the record form ({"x":..,"y":..,"z":..}, quaternions as x, y, z, w,
// colours as r, g, b, a), which the reader accepts too, so written records read back unchanged.
#include "engine/content/AssetRegistry.h"
#include "engine/content/CopyContext.h"
#include "engine/content/EnumNames.h"
#include "engine/content/ReadContext.h"
#include "engine/content/ReferenceText.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/JsonWriter.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T> class Fields;
// The description built from T::describe (defined in Fields.h).
template <class T> const TypeDescription& descriptionOf();

// A plain record with a describe(Fields<T>&) (or a free describeType(Fields<T>&) found by argument
// lookup): read and written as a nested object.
template <class T>
concept DescribedRecord = std::is_class_v<T> && !std::is_base_of_v<Object, T> &&
                          (requires(Fields<T>& fields) { T::describe(fields); } ||
                           requires(Fields<T>& fields) { describeType(fields); });

// Specialised below for every supported field type; an unsupported type fails to compile where it is described.
template <class V> struct ValueCodec {
    // Only this primary template declares the member; Encodable recognises an unsupported type by
    // it.
    static constexpr bool supported = false;
};

// The double negation lets specialisations omit the member. Without `supported` the inner
// requirement cannot be satisfied, so the negated expression is true; in the primary template it
// is present and false, its negation holds, and the type is refused.
template <class V> concept Encodable = !requires { requires !ValueCodec<V>::supported; };

// Declared ahead of their definitions because the helpers and codecs below call them for elements.
template <class V> bool readValue(const JsonValue& json, V& out, ReadContext& context);
template <class V> void writeValue(JsonWriter& out, const V& value);
template <class V> void copyValue(const V& from, V& to, CopyContext& context);

namespace detail {

inline bool expected(ReadContext& context, std::string_view what, const JsonValue& got) {
    // Indexed by the numeric value of json.type(), so the order of these texts must match the
    // order of that enum.
    static constexpr const char* kinds[] = {"null", "true or false", "a number", "a string", "an array", "an object"};
    return context.errors.fail("expected " + std::string(what) + ", got " + kinds[static_cast<int>(got.type())]);
}

// Object form of vectors, quaternions and colours: missing keys keep the current value.
template <class Element, std::size_t N>
bool readKeyed(const JsonValue& json, Element* elements, const std::array<std::string_view, N>& keys, ReadContext& context) {
    // The loop walks the members present in the JSON, not the expected keys, which is why an
    // absent key leaves its element alone. Reading {"y": 2} into (1, 5, 9) gives (1, 2, 9).
    // Elements are written as they are met, so a failure keeps the earlier ones changed.
    for (const auto& [key, value] : json.asObject()) {
        std::size_t at = 0;
        while (at < N && key != keys[at]) ++at;
        // The search ran past the last key, so the name is unknown; lenient mode drops the member
        // together with its value.
        if (at == N) {
            if (context.errors.strict()) return context.errors.fail("unknown key '" + key + "'");
            continue;
        }
        // Held in a named variable so that the key stays part of the error location while the
        // value is read.
        const auto scope = context.errors.field(key);
        if (!readValue(value, elements[at], context)) return false;
    }
    return true;
}

template <class Element, std::size_t N>
void writeKeyed(JsonWriter& out, const Element* elements, const std::array<std::string_view, N>& keys) {
    out.beginObject();
    for (std::size_t i = 0; i < N; ++i) {
        out.key(keys[i]);
        writeValue(out, elements[i]);
    }
    out.endObject();
}

template <class Element>
bool readElements(const JsonValue& json, Element* elements, std::size_t count, ReadContext& context) {
    // The length must match in lenient mode too, unlike the std::array codec, which then accepts a
    // shorter list.
    if (json.size() != count)
        return context.errors.fail("expected an array of " + std::to_string(count) + " numbers, got " +
                                   std::to_string(json.size()));
    for (std::size_t i = 0; i < count; ++i) {
        const auto scope = context.errors.index(i);
        if (!readValue(json.asArray()[i], elements[i], context)) return false;
    }
    return true;
}

inline constexpr std::array<std::string_view, 4> kVectorKeys{"x", "y", "z", "w"};

// Takes the first N names, so vectorKeys<2>() is {"x", "y"} and a two-component vector treats "z"
// as an unknown key. N must not exceed 4, the size of the source table.
template <std::size_t N> constexpr std::array<std::string_view, N> vectorKeys() {
    std::array<std::string_view, N> keys{};
    for (std::size_t i = 0; i < N; ++i) keys[i] = kVectorKeys[i];
    return keys;
}

} // namespace detail

// ---- Scalars --------------------------------------------------------------------------------------

template <> struct ValueCodec<bool> {
    // Only JSON true and false are accepted; the numbers 0 and 1 are an error.
    static bool read(const JsonValue& json, bool& out, ReadContext& context) {
        if (!json.isBool()) return detail::expected(context, "true or false", json);
        out = json.asBool();
        return true;
    }
    static void write(JsonWriter& out, const bool& value) { out.value(value); }
};

template <std::integral V>
    requires(!std::same_as<V, bool>)
struct ValueCodec<V> {
    // Every accepted number passes through a 64-bit integer and is then checked against V, so the
    // target is written only once the value is known to fit.
    static bool read(const JsonValue& json, V& out, ReadContext& context) {
        if (!json.isNumber()) return detail::expected(context, "an integer", json);
        std::int64_t whole = 0;
        if (json.numberKind() == JsonValue::NumberKind::Integer) {
            whole = json.asInt64();
        } else {
            const double number = json.asDouble();
            // A number held as floating point is accepted when it is whole: 3.0 gives 3, while 2.5
            // fails. The limit lies just under the largest 64-bit integer, about 9.223e18, because
            // casting a double beyond that range is undefined behaviour.
            if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) >= 9.2e18)
                return context.errors.fail(fmt::format("expected an integer, got {}", number));
            whole = static_cast<std::int64_t>(number);
        }
        // in_range compares by mathematical value, so 300 for a std::uint8_t fails instead of
        // wrapping to 44, and -1 fails for an unsigned type.
        if (!std::in_range<V>(whole)) return context.errors.fail("the number " + std::to_string(whole) + " is out of range");
        out = static_cast<V>(whole);
        return true;
    }
    // Widening keeps the sign and makes a one-byte integer go out as a number, not as a character.
    static void write(JsonWriter& out, const V& value) {
        if constexpr (std::is_signed_v<V>) out.value(static_cast<std::int64_t>(value));
        else out.value(static_cast<std::uint64_t>(value));
    }
};

template <std::floating_point V> struct ValueCodec<V> {
    static bool read(const JsonValue& json, V& out, ReadContext& context) {
        if (!json.isNumber()) return detail::expected(context, "a number", json);
        // The cast comes before the finite check on purpose: 1e39 is finite as a double but beyond
        // the largest float, about 3.4e38.
        const V value = static_cast<V>(json.asDouble());
        // Text cannot say infinity; a number past the type's range would become it and poison every sum.
        if (!std::isfinite(value))
            return context.errors.fail(fmt::format("the number {} is out of range", json.asDouble()));
        out = value;
        return true;
    }
    static void write(JsonWriter& out, const V& value) {
        // A float is handed over unwidened. As a double, 0.1f is 0.10000000149..., and the writer
        // could no longer tell that the extra digits carry no information.
        if constexpr (std::same_as<V, float>) out.value(value);
        else out.value(static_cast<double>(value));
    }
};

template <> struct ValueCodec<std::string> {
    static bool read(const JsonValue& json, std::string& out, ReadContext& context) {
        if (!json.isString()) return detail::expected(context, "a string", json);
        out = json.asString();
        return true;
    }
    static void write(JsonWriter& out, const std::string& value) { out.value(value); }
};

template <class E>
    requires std::is_enum_v<E>
struct ValueCodec<E> {
    // Checked when the codec is instantiated, so an enum registered neither way stops the build
    // with this message.
    static_assert(NamedEnum<E> || NumberEnum<E>,
                  "an enum in content needs ENGINE_ENUM (names) or ENGINE_ENUM_NUMBERS beside its declaration");
    using Underlying = std::underlying_type_t<E>;
    static bool read(const JsonValue& json, E& out, ReadContext& context) {
        if (json.isString()) {
            if constexpr (NamedEnum<E>) {
                std::string known;
                // Names are compared exactly, including case. The list of known names grows during
                // the search, so it is complete by the time the search fails.
                for (const EnumName<E>& each : engineEnumNames(static_cast<E*>(nullptr))) {
                    if (each.name == json.asString()) {
                        out = each.value;
                        return true;
                    }
                    known += (known.empty() ? "" : ", ") + std::string(each.name);
                }
                return context.errors.fail("unknown value '" + json.asString() + "' (expected one of " + known + ")");
            } else {
                return context.errors.fail("expected a number: this enum has no names");
            }
        }
        // Reading as the underlying type applies its range check before the cast to the enum, so
        // 300 cannot turn into some other value of a one-byte enum.
        Underlying number{};
        if (!ValueCodec<Underlying>::read(json, number, context)) return false;
        if constexpr (NamedEnum<E>) {
            // A number must still be one of the named values: anything else has no meaning in code.
            for (const EnumName<E>& each : engineEnumNames(static_cast<E*>(nullptr)))
                if (each.value == static_cast<E>(number)) {
                    out = each.value;
                    return true;
                }
            return context.errors.fail("value " + std::to_string(number) + " is not one of this enum's values");
        }
        // Reached only for an enum without names, where every number that fits the underlying type
        // is accepted.
        out = static_cast<E>(number);
        return true;
    }
    static void write(JsonWriter& out, const E& value) {
        if constexpr (NamedEnum<E>) {
            // If two names share a value, the first in the list is written. A value without a name
            // falls through to its number.
            for (const EnumName<E>& each : engineEnumNames(static_cast<E*>(nullptr)))
                if (each.value == value) {
                    out.value(each.name);
                    return;
                }
        }
        ValueCodec<Underlying>::write(out, static_cast<Underlying>(value));
    }
};

// ---- Maths types --------------------------------------------------------------------------------

template <glm::length_t N, class T, glm::qualifier Q> struct ValueCodec<glm::vec<N, T, Q>> {
    using Vector = glm::vec<N, T, Q>;
    static bool read(const JsonValue& json, Vector& out, ReadContext& context) {
        // The components are handled as a plain run of N elements starting at the first, and each
        // is read by the codec of T, so an integer vector refuses 1.5.
        if (json.isArray()) return detail::readElements(json, &out[0], N, context);
        if (json.isObject()) return detail::readKeyed(json, &out[0], detail::vectorKeys<N>(), context);
        return detail::expected(context, "an array of " + std::to_string(N) + " numbers", json);
    }
    static void write(JsonWriter& out, const Vector& value) { detail::writeKeyed(out, &value[0], detail::vectorKeys<N>()); }
};

// Documents give Euler degrees [x, y, z]; records give the quaternion itself {"x","y","z","w"}.
template <> struct ValueCodec<glm::quat> {
    static bool read(const JsonValue& json, glm::quat& out, ReadContext& context) {
        if (json.isArray()) {
            // Angles are read into a temporary, so a failed read leaves the rotation as it was. In
            // lenient mode a null entry keeps the zero set here, not the present angle.
            glm::vec3 degrees{0.0f};
            if (!detail::readElements(json, &degrees[0], 3, context)) return false;
            out = math::euler(degrees);
            return true;
        }
        if (json.isObject()) {
            // Starts from the current rotation so that missing keys keep their parts. The four
            // numbers are stored as given, without normalising.
            float parts[4] = {out.x, out.y, out.z, out.w};
            if (!detail::readKeyed(json, parts, detail::kVectorKeys, context)) return false;
            // The constructor takes w first, while parts follows the key order x, y, z, w.
            out = glm::quat(parts[3], parts[0], parts[1], parts[2]);
            return true;
        }
        return detail::expected(context, "Euler angles [x, y, z]", json);
    }
    static void write(JsonWriter& out, const glm::quat& value) {
        const float parts[4] = {value.x, value.y, value.z, value.w};
        detail::writeKeyed(out, parts, detail::kVectorKeys);
    }
};

template <> struct ValueCodec<Color> {
    static bool read(const JsonValue& json, Color& out, ReadContext& context);
    static void write(JsonWriter& out, const Color& value);
};

// ---- Containers ------------------------------------------------------------------------------------

template <class X> struct ValueCodec<std::vector<X>> {
    // Has the same effect as leaving the member out: readValue deals with null, which is an error
    // in strict mode and keeps the present elements in lenient mode.
    static constexpr bool acceptsNull = false;
    // The old contents are replaced, not merged: an element that gives only some of its fields
    // takes the rest from X{}, not from what stood at that index before.
    static bool read(const JsonValue& json, std::vector<X>& out, ReadContext& context) {
        if (!json.isArray()) return detail::expected(context, "an array", json);
        const auto& elements = json.asArray();
        // Sized first, then filled in place: deferred references keep pointing at their element.
        out.assign(elements.size(), X{});
        // The vector must not be resized from here until deferred references have been assigned,
        // since they hold addresses inside its elements.
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const auto scope = context.errors.index(i);
            // std::vector<bool> packs its bits and returns a proxy from out[i], which cannot bind
            // to the bool& that readValue takes, so a local carries the value.
            if constexpr (std::same_as<X, bool>) {
                bool flag = false;
                if (!readValue(elements[i], flag, context)) return false;
                out[i] = flag;
            } else {
                if (!readValue(elements[i], out[i], context)) return false;
            }
        }
        return true;
    }
    static void write(JsonWriter& out, const std::vector<X>& value) {
        out.beginArray();
        for (const X& element : value) writeValue(out, element);
        out.endArray();
    }
    static void copy(const std::vector<X>& from, std::vector<X>& to, CopyContext& context) {
        if constexpr (std::same_as<X, bool>) {
            to = from;
        } else {
            // Elements are copied one by one so that references inside them go through the
            // context. The two vectors must be distinct, because assign would clear the source
            // before it was read.
            to.assign(from.size(), X{});
            for (std::size_t i = 0; i < from.size(); ++i) copyValue(from[i], to[i], context);
        }
    }
};

template <class X, std::size_t N> struct ValueCodec<std::array<X, N>> {
    static bool read(const JsonValue& json, std::array<X, N>& out, ReadContext& context) {
        if (!json.isArray()) return detail::expected(context, "an array", json);
        // Saved data may come from a shorter array: the rest keeps its values.
        const bool sizeFits = context.errors.strict() ? json.size() == N : json.size() <= N;
        // With N = 4, two saved elements fill slots 0 and 1 in lenient mode and leave 2 and 3 as
        // they were; strict mode refuses them, and five elements fail in both.
        if (!sizeFits) return context.errors.fail("expected an array of " + std::to_string(N) + " elements, got " + std::to_string(json.size()));
        for (std::size_t i = 0; i < json.size(); ++i) {
            const auto scope = context.errors.index(i);
            if (!readValue(json.asArray()[i], out[i], context)) return false;
        }
        return true;
    }
    static void write(JsonWriter& out, const std::array<X, N>& value) {
        out.beginArray();
        for (const X& element : value) writeValue(out, element);
        out.endArray();
    }
    // Works element by element, not by array assignment, so that nested references are remapped.
    static void copy(const std::array<X, N>& from, std::array<X, N>& to, CopyContext& context) {
        for (std::size_t i = 0; i < N; ++i) copyValue(from[i], to[i], context);
    }
};

template <class X> struct ValueCodec<std::optional<X>> {
    // Lets null through readValue to the codec, where it means an empty optional in both modes.
    static constexpr bool acceptsNull = true;
    static bool read(const JsonValue& json, std::optional<X>& out, ReadContext& context) {
        if (json.isNull()) {
            out.reset();
            return true;
        }
        // Starts from a fresh X, so fields missing from the JSON take X's defaults and not the
        // previous contents. It also gives the value its final address before a nested reference
        // can record it.
        out.emplace();
        return readValue(json, *out, context);
    }
    static void write(JsonWriter& out, const std::optional<X>& value) {
        if (value) writeValue(out, *value);
        else out.null();
    }
    static void copy(const std::optional<X>& from, std::optional<X>& to, CopyContext& context) {
        if (!from) {
            to.reset();
            return;
        }
        // Creates the target first, because copyValue needs an existing object to write into.
        to.emplace();
        copyValue(*from, *to, context);
    }
};

template <DescribedRecord T> struct ValueCodec<T> {
    static bool read(const JsonValue& json, T& out, ReadContext& context) {
        return descriptionOf<T>().readObject(&out, json, context);
    }
    static void write(JsonWriter& out, const T& value) { descriptionOf<T>().writeObject(&value, out); }
    static void copy(const T& from, T& to, CopyContext& context) {
        // The order matters: plain assignment also brings over references to the source's own
        // objects, and copyFields must run afterwards so that the fields it copies through the
        // context are not overwritten.
        if constexpr (std::is_copy_assignable_v<T>) to = from; // what the description does not name
        descriptionOf<T>().copyFields(&from, &to, context);
    }
};

// ---- References and assets ----------------------------------------------------------------------

template <class T>
    requires std::is_base_of_v<GameObject, T> || std::is_base_of_v<Component, T>
struct ValueCodec<Ref<T>> {
    static constexpr bool acceptsNull = true;

    static bool read(const JsonValue& json, Ref<T>& out, ReadContext& context) {
        // Cleared before any check, so the reference is empty after a null, an empty string or a
        // failure, and also while a valid one waits to be assigned.
        out.reset();
        if (json.isNull() || (json.isString() && json.asString().empty())) return true;
        if (!json.isString()) return detail::expected(context, "a reference \"#id\"", json);
        ReferenceText::Parts parts;
        std::string error;
        if (!ReferenceText::parse(json.asString(), parts, &error)) return context.errors.fail(error);
        // A context without a resolver can still read null and empty references, which returned
        // above.
        if (!context.references) return context.errors.fail("a reference needs a scene or template document");
        // The callback keeps this address, so the Ref must not move or be destroyed before the
        // callback runs.
        Ref<T>* target = &out;
        // The type name is copied into the callback because parts is local. The location is taken
        // now, while the field and index scopes that describe this place are still open; a later
        // error can then be reported against it.
        context.references->defer(
            parts.id, [target, typeName = parts.typeName](GameObject& object) { return assign(*target, object, typeName); },
            context.errors.location());
        return true;
    }
    static void write(JsonWriter& out, const Ref<T>& value) {
        if (value) out.value(ReferenceText::of(value.get()));
        else out.null();
    }
    // Goes through remap instead of copying the pointer, so the context decides which object the
    // copy refers to.
    static void copy(const Ref<T>& from, Ref<T>& to, CopyContext& context) { to.reset(context.remap(from.get())); }

private:
    // Uses dynamic_cast, so a component derived from T also satisfies a reference to T.
    static bool fits(const Component& component) {
        if constexpr (std::is_same_v<T, Component>) return true;
        else return dynamic_cast<const T*>(&component) != nullptr;
    }
    // Runs once the object is known. Returns an empty string on success and otherwise the error
    // text, in which case the reference stays empty as read left it.
    static std::string assign(Ref<T>& target, GameObject& object, const std::string& typeName) {
        if constexpr (std::is_same_v<T, GameObject>) {
            if (!typeName.empty()) return "a reference to an object names no component ('/" + typeName + "')";
            target.reset(&object);
            return {};
        } else if constexpr (std::is_same_v<T, Transform>) {
            // The type name is optional here, but if given it must be exactly "Transform".
            if (!typeName.empty() && typeName != "Transform") return "expected a Transform, not '" + typeName + "'";
            target.reset(&object.transform());
            return {};
        } else {
            Component* found = nullptr;
            // The search receives both the requested name, which may be empty, and the test for T.
            // `found` is used only when no error came back.
            std::string error = ReferenceText::findComponent(object, typeName, &fits, typeid(T), found);
            if (error.empty()) target.reset(dynamic_cast<T*>(found));
            return error;
        }
    }
};

template <class T>
    requires std::is_base_of_v<Asset, T>
struct ValueCodec<std::shared_ptr<T>> {
    static constexpr bool acceptsNull = true;
    static bool read(const JsonValue& json, std::shared_ptr<T>& out, ReadContext& context) {
        // Drops the previous asset first, so a failed load leaves null and not the old asset.
        out.reset();
        if (json.isNull() || (json.isString() && json.asString().empty())) return true;
        if (!json.isString() || !json.asString().starts_with('@')) return detail::expected(context, "an asset \"@path\"", json);
        std::string error;
        // The text is passed with its leading '@', whereas path() is written below with the '@'
        // added back.
        out = AssetRegistry::tryLoad<T>(json.asString(), &error);
        if (!out) return context.errors.fail("asset '" + json.asString() + "': " + error);
        return true;
    }
    static void write(JsonWriter& out, const std::shared_ptr<T>& value) {
        // An asset with an empty path has nothing to be named by in a document, so it is written
        // as null, just like no asset. There is no copy function here: copyValue falls back to
        // assignment and both objects share the asset.
        if (value && !value->path().empty()) out.value("@" + value->path());
        else out.null();
    }
};

// ---- Entry points ---------------------------------------------------------------------------------

template <class V> bool readValue(const JsonValue& json, V& out, ReadContext& context) {
    static_assert(Encodable<V>, "this field type has no content codec");
    // True both for codecs that do not declare acceptsNull and for those that set it to false.
    // Null is settled here for them, so their read functions need no null case of their own.
    if constexpr (!requires { requires ValueCodec<V>::acceptsNull; }) {
        if (json.isNull()) {
            // Saved data may hold null for a value it never set: keep the default.
            if (!context.errors.strict()) return true;
            return context.errors.fail("a value is required here, got null");
        }
    }
    // Null gets this far only for optionals, references, assets and other codecs that declare
    // acceptsNull as true.
    return ValueCodec<V>::read(json, out, context);
}

template <class V> void writeValue(JsonWriter& out, const V& value) {
    static_assert(Encodable<V>, "this field type has no content codec");
    ValueCodec<V>::write(out, value);
}

template <class V> void copyValue(const V& from, V& to, CopyContext& context) {
    // A codec supplies copy when its value may hold references that need the context, directly or
    // in its elements; other types are simply assigned.
    if constexpr (requires { ValueCodec<V>::copy(from, to, context); }) ValueCodec<V>::copy(from, to, context);
    else to = from;
}

} // namespace engine
