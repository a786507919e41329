#include "Ludra/Core/LudraJson.h"

namespace Ludra::Core {

void LudraJson::Read(const engine::JsonValue& object, std::string_view key, bool& field) {
    if (const auto* value = object.find(key); value != nullptr && value->isBool()) {
        field = value->asBool();
    }
}

void LudraJson::Read(const engine::JsonValue& object, std::string_view key, int& field) {
    if (const auto* value = object.find(key); value != nullptr && value->isNumber()) {
        field = value->asInt();
    }
}

void LudraJson::Read(const engine::JsonValue& object, std::string_view key, float& field) {
    if (const auto* value = object.find(key); value != nullptr && value->isNumber()) {
        field = value->asFloat();
    }
}

void LudraJson::Read(const engine::JsonValue& object, std::string_view key, std::string& field) {
    if (const auto* value = object.find(key); value != nullptr && value->isString()) {
        field = value->asString();
    }
}

void LudraJson::Read(const engine::JsonValue& object, std::string_view key, std::vector<float>& field) {
    const auto* array = object.find(key);
    if (array == nullptr || !array->isArray()) {
        return;
    }
    field.clear();
    for (const auto& element : array->asArray()) {
        if (element.isNumber()) {
            field.push_back(element.asFloat());
        }
    }
}

void LudraJson::Read(const engine::JsonValue& object, std::string_view key, std::vector<std::string>& field) {
    const auto* array = object.find(key);
    if (array == nullptr || !array->isArray()) {
        return;
    }
    field.clear();
    for (const auto& element : array->asArray()) {
        if (element.isString()) {
            field.push_back(element.asString());
        }
    }
}

} // namespace Ludra::Core
