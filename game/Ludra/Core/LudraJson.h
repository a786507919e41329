#pragma once
// Field readers for the library's hand-written JSON codecs: a missing key or a value of the wrong
// type keeps the field's default, unknown keys are never looked at.
#include "engine/storage/JsonValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace Ludra::Core {

class LudraJson {
public:
    static void Read(const engine::JsonValue& object, std::string_view key, bool& field);
    static void Read(const engine::JsonValue& object, std::string_view key, int& field);
    static void Read(const engine::JsonValue& object, std::string_view key, float& field);
    static void Read(const engine::JsonValue& object, std::string_view key, std::string& field);
    static void Read(const engine::JsonValue& object, std::string_view key, std::vector<float>& field);
    static void Read(const engine::JsonValue& object, std::string_view key, std::vector<std::string>& field);

    // Calls `readElement(const JsonValue&)` for every element when the key holds an array.
    template <class ReadElement>
    static void ReadEach(const engine::JsonValue& object, std::string_view key, ReadElement&& readElement) {
        const engine::JsonValue* array = object.find(key);
        if (array == nullptr || !array->isArray()) {
            return;
        }
        for (const engine::JsonValue& element : array->asArray()) {
            readElement(element);
        }
    }
};

} // namespace Ludra::Core
