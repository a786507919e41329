/*
 * A node keeps its content in one variant, and the code here reads, edits and compares it. Reading
 * is tolerant: an accessor that finds another type returns zero or a shared empty value. Editing
 * instead converts the node to the container it needs, discarding what it held. Conversions to
 * integers saturate at the target's limits.
 */
#include "engine/storage/JsonValue.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// The accessors return references, so their fallbacks must outlive the call.
const std::string emptyString;
const JsonValue::Array emptyArray;
const JsonValue::Object emptyObject;

} // namespace

JsonValue JsonValue::fromUnsigned(std::uint64_t value) {
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return JsonValue(static_cast<std::int64_t>(value));
    // Large values may round here: 18446744073709551615 becomes 18446744073709551616.0.
    return JsonValue(static_cast<double>(value));
}

JsonValue::NumberKind JsonValue::numberKind() const {
    const Number* number = std::get_if<Number>(&value_);
    return number ? number->kind : NumberKind::Integer;
}

bool JsonValue::asBool() const {
    const bool* value = std::get_if<bool>(&value_);
    return value && *value;
}

double JsonValue::asDouble() const {
    const Number* number = std::get_if<Number>(&value_);
    return number ? number->toDouble() : 0.0;
}

float JsonValue::asFloat() const { return static_cast<float>(asDouble()); }

std::int64_t JsonValue::asInt64() const {
    const Number* number = std::get_if<Number>(&value_);
    if (!number) return 0;
    if (number->kind == NumberKind::Integer) return number->integer;
    double real = number->real;
    // NaN would pass both range tests below, and casting it or an out-of-range double to an
    // integer is undefined behaviour.
    if (std::isnan(real)) return 0;
    // 2^63 is exactly representable; anything at or past it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (real >= limit) return std::numeric_limits<std::int64_t>::max();
    // Strictly less, because -2^63 itself fits in int64 while +2^63 does not.
    if (real < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(real);
}

int JsonValue::asInt() const {
    // Going through int64 handles NaN and fractions first: 3e9 arrives as 3000000000 and is
    // clamped to 2147483647.
    std::int64_t value = asInt64();
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

const std::string& JsonValue::asString() const {
    const std::string* value = std::get_if<std::string>(&value_);
    return value ? *value : emptyString;
}

const JsonValue::Array& JsonValue::asArray() const {
    const Array* value = std::get_if<Array>(&value_);
    return value ? *value : emptyArray;
}

const JsonValue::Object& JsonValue::asObject() const {
    const Object* value = std::get_if<Object>(&value_);
    return value ? *value : emptyObject;
}

const JsonValue* JsonValue::find(std::string_view key) const {
    const Object* members = std::get_if<Object>(&value_);
    if (!members) return nullptr;
    // A linear search, so its cost grows with the member count. The returned pointer is
    // invalidated when the member list reallocates.
    for (const Member& member : *members)
        if (member.first == key) return &member.second;
    return nullptr;
}

JsonValue* JsonValue::find(std::string_view key) {
    // Casting const away is allowed because this overload is called on a non-const node.
    return const_cast<JsonValue*>(static_cast<const JsonValue&>(*this).find(key));
}

std::size_t JsonValue::size() const {
    if (const Array* elements = std::get_if<Array>(&value_)) return elements->size();
    if (const Object* members = std::get_if<Object>(&value_)) return members->size();
    return 0;
}

JsonValue::Array& JsonValue::editArray() {
    if (!isArray()) value_ = Array{};
    return std::get<Array>(value_);
}

JsonValue::Object& JsonValue::editObject() {
    if (!isObject()) value_ = Object{};
    return std::get<Object>(value_);
}

JsonValue& JsonValue::set(std::string_view key, JsonValue value) {
    // find() also returns null for a node that is not an object, so calling set("a", 1) on the
    // number 5 leaves {"a":1}.
    if (JsonValue* existing = find(key)) {
        *existing = std::move(value);
        return *this;
    }
    editObject().emplace_back(std::string(key), std::move(value));
    return *this;
}

JsonValue& JsonValue::push(JsonValue value) {
    editArray().push_back(std::move(value));
    return *this;
}

bool operator==(const JsonValue& left, const JsonValue& right) {
    if (left.type() != right.type()) return false;
    switch (left.type()) {
    case JsonValue::Type::Null: return true;
    case JsonValue::Type::Bool: return left.asBool() == right.asBool();
    case JsonValue::Type::Number: {
        const auto& a = std::get<JsonValue::Number>(left.value_);
        const auto& b = std::get<JsonValue::Number>(right.value_);
        // Compared as integers because doubles would merge neighbours beyond 2^53, such as
        // 9007199254740992 and 9007199254740993.
        if (a.kind == JsonValue::NumberKind::Integer && b.kind == JsonValue::NumberKind::Integer)
            return a.integer == b.integer;
        return a.toDouble() == b.toDouble();
    }
    case JsonValue::Type::String: return left.asString() == right.asString();
    case JsonValue::Type::Array: return left.asArray() == right.asArray();
    // Members are compared in order, so {"a":1,"b":2} differs from {"b":2,"a":1}.
    case JsonValue::Type::Object: return left.asObject() == right.asObject();
    }
    return false;
}

} // namespace engine
