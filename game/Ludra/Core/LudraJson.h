#pragma once
// Field readers for the codecs of the feature's stored state (saved data, read leniently): a missing
// key or a null keeps the field's default silently; a value of the wrong type keeps it too, and the
// member is named in a logged warning; unknown keys are never looked at.
#include "engine/storage/JsonValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace Ludra::Core {

class LudraJson {
public:
    static void Read(const engine::JsonValue& object, std::string_view key, bool& field);
    // Whole numbers within 32 bits only.
    static void Read(const engine::JsonValue& object, std::string_view key, int& field);
    static void Read(const engine::JsonValue& object, std::string_view key, float& field);
    static void Read(const engine::JsonValue& object, std::string_view key, std::string& field);
    static void Read(const engine::JsonValue& object, std::string_view key, std::vector<float>& field);
    static void Read(const engine::JsonValue& object, std::string_view key, std::vector<std::string>& field);

    // The member when it holds an object; nullptr when absent or null, and also (logged) when it holds
    // something else.
    static const engine::JsonValue* FindObject(const engine::JsonValue& object, std::string_view key);

    // Calls `readElement(const JsonValue&)` for every object element when the key holds an array;
    // other elements are logged and skipped.
    template <class ReadElement>
    static void ReadEach(const engine::JsonValue& object, std::string_view key, ReadElement&& readElement) {
        const engine::JsonValue* array = Find(object, key, engine::JsonValue::Type::Array, "an array");
        if (array == nullptr) {
            return;
        }
        for (const engine::JsonValue& element : array->asArray()) {
            if (element.isObject()) {
                readElement(element);
            } else {
                ReportWrongType(key, "objects in an array", element);
            }
        }
    }

private:
    // The member when it has `type`; nullptr when absent or null, or (logged) of another type.
    static const engine::JsonValue* Find(const engine::JsonValue& object, std::string_view key,
                                         engine::JsonValue::Type type, std::string_view expected);
    static void ReportWrongType(std::string_view key, std::string_view expected, const engine::JsonValue& got);
};

} // namespace Ludra::Core
