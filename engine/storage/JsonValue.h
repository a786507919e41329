#pragma once
// The JSON codec's value layer: a small document tree that keeps object keys in document order.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    // How a number was made, so that writing it back gives the same text: an integer as an integer,
    // a float with the float's shortest form (which reads back bit-exact), a double with the double's.
    // Parsed text gives Integer (fits in int64) or Double, since text cannot say "float".
    enum class NumberKind { Integer, Float, Double };
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>; // document order; find() returns the first member with a key

    JsonValue() = default; // null
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : value_(value) {}
    // Any integer type (int, long, long long, size_t …); an unsigned one beyond int64's range becomes a Double.
    template <std::signed_integral Integer>
    JsonValue(Integer value) : value_(Number{static_cast<std::int64_t>(value), 0.0, NumberKind::Integer}) {}
    template <std::unsigned_integral Integer>
        requires(!std::same_as<Integer, bool>)
    JsonValue(Integer value) : JsonValue(fromUnsigned(static_cast<std::uint64_t>(value))) {}
    JsonValue(float value) : value_(Number{0, static_cast<double>(value), NumberKind::Float}) {}
    JsonValue(double value) : value_(Number{0, value, NumberKind::Double}) {}
    JsonValue(std::string value) : value_(std::move(value)) {}
    JsonValue(std::string_view value) : value_(std::string(value)) {}
    JsonValue(const char* value) : value_(std::string(value)) {}
    JsonValue(Array value) : value_(std::move(value)) {}
    JsonValue(Object value) : value_(std::move(value)) {}

    static JsonValue object() { return JsonValue(Object{}); }
    static JsonValue array() { return JsonValue(Array{}); }

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    // Meaningful for numbers only (Integer otherwise).
    NumberKind numberKind() const;

    // Each accessor returns its type's zero (false, 0, "", empty array/object) for a value of another type.
    bool asBool() const;
    double asDouble() const;
    float asFloat() const;
    std::int64_t asInt64() const;
    int asInt() const; // a fractional number is truncated toward zero; clamped to int's range; NaN gives 0
    const std::string& asString() const;
    const Array& asArray() const;
    const Object& asObject() const;

    // The member with that key (the first one if the text repeated a key); nullptr if absent or not an object.
    const JsonValue* find(std::string_view key) const;
    JsonValue* find(std::string_view key);
    // Element count of an array or member count of an object; 0 otherwise.
    std::size_t size() const;

    // Builders. set() replaces the value of an existing key (keeping its place) or appends a member;
    // push() appends an element. A value of another type becomes an empty object / array first.
    JsonValue& set(std::string_view key, JsonValue value);
    JsonValue& push(JsonValue value);
    Array& editArray();   // mutable access; a value of another type becomes an empty array first
    Object& editObject(); // same for objects

    // Structural equality; numbers compare by value, whatever their kind (1 == 1.0).
    friend bool operator==(const JsonValue& left, const JsonValue& right);

private:
    static JsonValue fromUnsigned(std::uint64_t value);
    struct Number {
        std::int64_t integer = 0; // the value when kind == Integer (exact beyond 2^53)
        double real = 0.0;        // the value otherwise
        NumberKind kind = NumberKind::Integer;
        double toDouble() const { return kind == NumberKind::Integer ? static_cast<double>(integer) : real; }
    };
    // The order of the alternatives matches Type.
    std::variant<std::monostate, bool, Number, std::string, Array, Object> value_;
};

} // namespace engine
