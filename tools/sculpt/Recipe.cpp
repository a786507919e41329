/*
 * Turns recipe JSON into a Recipe, filling in defaults for optional fields. The small readers set
 * the policy: vector3 insists on its key and throws, while text and number quietly fall back.
 * parseRecipe catches what they throw and turns it into an error message and nullopt, so a caller
 * gets a complete recipe or none. Colour, limb and axis names pass through as text without being
 * checked here.
 */
#include "tools/sculpt/Recipe.h"

#include "engine/storage/JsonReader.h"

#include <stdexcept>

namespace sculpt {
namespace {

// For required fields: a missing key, a value that is not an array and a wrong length all give the
// same error, which names the key.
glm::vec3 vector3(const engine::JsonValue& object, std::string_view key) {
    const engine::JsonValue* value = object.find(key);
    if (!value || !value->isArray() || value->asArray().size() != 3) throw std::runtime_error(std::string(key) + ": expected [x, y, z]");
    const auto& items = value->asArray();
    return {items[0].asFloat(), items[1].asFloat(), items[2].asFloat()};
}

// A value of the wrong type counts as missing, so "name": 5 yields the fallback. Callers that need
// the field test for an empty result.
std::string text(const engine::JsonValue& object, std::string_view key, std::string fallback = {}) {
    const engine::JsonValue* value = object.find(key);
    return value && value->isString() ? value->asString() : fallback;
}

float number(const engine::JsonValue& object, std::string_view key, float fallback) {
    const engine::JsonValue* value = object.find(key);
    return value && value->isNumber() ? value->asFloat() : fallback;
}

Primitive primitive(const engine::JsonValue& json) {
    Primitive made;
    const std::string type = text(json, "type");
    if (type == "ellipsoid") {
        made.kind = Primitive::Kind::Ellipsoid;
        made.a = vector3(json, "center");
        made.b = vector3(json, "radii");
    } else if (type == "box") {
        made.kind = Primitive::Kind::Box;
        made.a = vector3(json, "from");
        made.b = vector3(json, "to");
    } else if (type == "capsule") {
        made.kind = Primitive::Kind::Capsule;
        made.a = vector3(json, "from");
        made.b = vector3(json, "to");
        made.radius = number(json, "radius", 1.0f);
        // The negative default means no taper. An explicit 0 is kept as a real radius and narrows
        // the capsule to a point.
        made.endRadius = number(json, "endRadius", -1.0f);
    } else if (type == "cone") {
        made.kind = Primitive::Kind::Cone;
        made.a = vector3(json, "base");
        made.b = vector3(json, "tip");
        made.radius = number(json, "radius", 1.0f);
    } else {
        throw std::runtime_error("unknown primitive type '" + type + "'");
    }
    // Only a literal true carves; 1 or "true" leaves the primitive solid.
    made.carve = json.find("carve") && json.find("carve")->isBool() && json.find("carve")->asBool();
    made.colour = text(json, "color");
    // A carving primitive needs no colour because it only empties cells.
    if (made.colour.empty() && !made.carve) throw std::runtime_error("a " + type + " without a color");
    made.limb = text(json, "limb", "body");
    return made;
}

} // namespace

std::optional<Recipe> parseRecipe(std::string_view source, std::string* error) {
    std::string parseError;
    const auto json = engine::JsonReader::parse(source, &parseError);
    if (!json || !json->isObject()) {
        // Valid JSON of another kind, such as a top-level array, leaves parseError empty and needs
        // a message of its own. error may be null.
        if (error) *error = parseError.empty() ? "not a JSON object" : parseError;
        return std::nullopt;
    }
    try {
        Recipe recipe;
        recipe.name = text(*json, "name");
        recipe.monsterName = text(*json, "monsterName");
        if (recipe.name.empty() || recipe.monsterName.empty()) throw std::runtime_error("name and monsterName are required");
        recipe.origin = vector3(*json, "origin");
        // The cast drops the fraction, so 2.9 becomes 2.
        recipe.shell = static_cast<int>(number(*json, "shell", 3));
        recipe.flesh = text(*json, "flesh");
        recipe.speckle = number(*json, "speckle", 0.08f);
        recipe.healthBar = vector3(*json, "healthBar");
        // An absent list, or one that is not an array, leaves the recipe's list empty. A bad item
        // inside it rejects the whole recipe.
        if (const auto* list = json->find("primitives"); list && list->isArray())
            for (const engine::JsonValue& item : list->asArray()) recipe.primitives.push_back(primitive(item));
        if (const auto* list = json->find("limbs"); list && list->isArray())
            for (const engine::JsonValue& item : list->asArray()) {
                Limb limb;
                limb.group = text(item, "group");
                // The pivot is the one limb field without a default here; leaving it out fails the
                // recipe.
                limb.pivot = vector3(item, "pivot");
                limb.axis = text(item, "axis", "Z");
                limb.mode = text(item, "mode", "Rotation");
                limb.min = number(item, "min", -10);
                limb.max = number(item, "max", 10);
                limb.duration = number(item, "duration", 1.2f);
                recipe.limbs.push_back(limb);
            }
        if (const auto* list = json->find("marks"); list && list->isArray())
            for (const engine::JsonValue& item : list->asArray()) {
                if (!item.isArray() || item.asArray().size() != 2) throw std::runtime_error("marks: expected [x, y] cells");
                recipe.marks.emplace_back(item.asArray()[0].asFloat(), item.asArray()[1].asFloat());
            }
        if (const auto* list = json->find("shields"); list && list->isArray())
            for (const engine::JsonValue& item : list->asArray()) {
                ShieldRecipe shield;
                shield.name = text(item, "name");
                if (shield.name.empty()) throw std::runtime_error("a shield without a name");
                // Shield parts go through the same reader as the monster's, so they follow the
                // same rules on type, colour and carving.
                if (const auto* parts = item.find("primitives"); parts && parts->isArray())
                    for (const engine::JsonValue& part : parts->asArray()) shield.primitives.push_back(primitive(part));
                recipe.shields.push_back(std::move(shield));
            }
        return recipe;
    } catch (const std::exception& failure) {
        // The half-filled recipe was local to the try block, so nothing of it reaches the caller.
        if (error) *error = failure.what();
        return std::nullopt;
    }
}

} // namespace sculpt
