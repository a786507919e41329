/*
 * Copies members of a parsed JSON object into fields that already hold their defaults. The readers
 * go through one lookup that checks presence and type, and they write only when it returns a
 * value, so one bad member costs a warning and the members after it can still be read.
 */
#include "Ludra/Core/LudraJson.h"

#include "engine/core/Log.h"

#include <cmath>
#include <limits>

namespace Ludra::Core {

namespace {

// The wording is chosen to fit after "holds" in the warning that names a member of the wrong type.
std::string_view kindOf(const engine::JsonValue& value) {
    switch (value.type()) {
    case engine::JsonValue::Type::Null: return "null";
    case engine::JsonValue::Type::Bool: return "true or false";
    case engine::JsonValue::Type::Number: return "a number";
    case engine::JsonValue::Type::String: return "a string";
    case engine::JsonValue::Type::Array: return "an array";
    case engine::JsonValue::Type::Object: return "an object";
    }
    return "something else";
}

// Expects a number, held either as an integer or as floating point. 3.0 counts as whole; 3.5 does
// not, and 2147483648 is one past the largest int.
bool isWholeInt(const engine::JsonValue& value) {
    if (value.numberKind() == engine::JsonValue::NumberKind::Integer) {
        const auto whole = value.asInt64();
        return whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max();
    }
    const double number = value.asDouble();
    // Both int limits are exact in a double, so the bounds cut at precisely the right value.
    return std::isfinite(number) && std::trunc(number) == number && number >= std::numeric_limits<int>::min() &&
           number <= std::numeric_limits<int>::max();
}

} // namespace

const engine::JsonValue* LudraJson::Find(const engine::JsonValue& object, std::string_view key,
                                         engine::JsonValue::Type type, std::string_view expected) {
    const engine::JsonValue* value = object.find(key);
    // Absent and null look alike to the caller and pass without a warning; only a value of another
    // type is reported.
    if (value == nullptr || value->isNull()) {
        return nullptr;
    }
    if (value->type() != type) {
        ReportWrongType(key, expected, *value);
        return nullptr;
    }
    return value;
}

void LudraJson::ReportWrongType(std::string_view key, std::string_view expected, const engine::JsonValue& got) {
    engine::log::warn("Stored race state: member \"{}\" holds {} where {} belongs; it keeps its default", key,
                      kindOf(got), expected);
}

const engine::JsonValue* LudraJson::FindObject(const engine::JsonValue& object, std::string_view key) {
    return Find(object, key, engine::JsonValue::Type::Object, "an object");
}

// Nothing is converted: a 1 in place of true is of the wrong type and leaves the field as it was.
void LudraJson::Read(const engine::JsonValue& object, std::string_view key, bool& field) {
    if (const auto* value = Find(object, key, engine::JsonValue::Type::Bool, "true or false")) {
        field = value->asBool();
    }
}

void LudraJson::Read(const engine::JsonValue& object, std::string_view key, int& field) {
    const auto* value = Find(object, key, engine::JsonValue::Type::Number, "a whole number");
    if (value == nullptr) {
        return;
    }
    // The type check lets fractions and large numbers through, so they are stopped here, before
    // the narrowing cast, and the field is left untouched.
    if (!isWholeInt(*value)) {
        engine::log::warn("Stored race state: member \"{}\" holds {}, not a 32-bit whole number; it keeps its default",
                          key, value->asDouble());
        return;
    }
    field = static_cast<int>(value->asInt64());
}

void LudraJson::Read(const engine::JsonValue& object, std::string_view key, float& field) {
    if (const auto* value = Find(object, key, engine::JsonValue::Type::Number, "a number")) {
        field = value->asFloat();
    }
}

void LudraJson::Read(const engine::JsonValue& object, std::string_view key, std::string& field) {
    if (const auto* value = Find(object, key, engine::JsonValue::Type::String, "a string")) {
        field = value->asString();
    }
}

void LudraJson::Read(const engine::JsonValue& object, std::string_view key, std::vector<float>& field) {
    const auto* array = Find(object, key, engine::JsonValue::Type::Array, "an array of numbers");
    if (array == nullptr) {
        return;
    }
    // The default is given up only once an array has been found, so an empty array empties the
    // field while a missing one keeps it.
    field.clear();
    for (const auto& element : array->asArray()) {
        if (element.isNumber()) {
            field.push_back(element.asFloat());
        } else {
            // A wrong element is left out and the later ones move up: [1, "x", 3] is read as 1, 3,
            // so positions can shift.
            ReportWrongType(key, "numbers in an array", element);
        }
    }
}

void LudraJson::Read(const engine::JsonValue& object, std::string_view key, std::vector<std::string>& field) {
    const auto* array = Find(object, key, engine::JsonValue::Type::Array, "an array of strings");
    if (array == nullptr) {
        return;
    }
    // Clearing makes the stored strings replace the defaults; without it they would be appended to
    // them.
    field.clear();
    for (const auto& element : array->asArray()) {
        if (element.isString()) {
            field.push_back(element.asString());
        } else {
            // A null element is logged and skipped like other non-strings, although a null in
            // place of the whole array passes silently.
            ReportWrongType(key, "strings in an array", element);
        }
    }
}

} // namespace Ludra::Core
