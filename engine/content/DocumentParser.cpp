/*
 * Checks a scene or template document and turns it into object descriptions, without creating
 * objects. parse() reads the JSON, moves it into a Document and lets a fresh parser walk it from
 * parseRoot(); parseObject() calls itself for children. names_ holds the path to the current
 * object for messages, and ids_ the ids met so far. Values of component fields and "set" entries
 * are not read here: the descriptions point at them inside the Document's tree, and
 * DocumentBuilder reads them later. The first error ends the parse and gives a null document.
 */
#include "engine/content/DocumentParser.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ValueCodec.h"
#include "engine/core/Layers.h"
#include "engine/storage/JsonReader.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace engine {
namespace {

// Used both to check keys and to list them in the error message, in this order. The array size
// must equal the number of names: a spare slot would be an empty view and let the key "" through.
constexpr std::array<std::string_view, 10> kObjectKeys{"id",       "name",  "tag",        "layer",   "active",
                                                       "position", "rotation", "scale", "components", "children"};
// An instance has "template" and "set" in place of "components" and "children", which come from
// the template alone.
constexpr std::array<std::string_view, 10> kInstanceKeys{"template", "id",       "name",  "tag", "layer",
                                                         "active",   "position", "rotation", "scale", "set"};

template <std::size_t N> bool isOneOf(std::string_view key, const std::array<std::string_view, N>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

template <std::size_t N> std::string listOf(const std::array<std::string_view, N>& keys) {
    std::string text;
    for (std::string_view key : keys) text += (text.empty() ? "" : ", ") + std::string(key);
    return text;
}

// Gives the path shown in messages: Yard and Gate become "Yard/Gate".
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "/") + name;
    return text;
}

} // namespace

std::shared_ptr<Document> DocumentParser::parseScene(std::string_view text, ErrorContext& errors) {
    return parse(text, errors, false);
}

std::shared_ptr<Document> DocumentParser::parseTemplate(std::string_view text, ErrorContext& errors) {
    return parse(text, errors, true);
}

std::shared_ptr<Document> DocumentParser::parse(std::string_view text, ErrorContext& errors, bool isTemplate) {
    std::string syntaxError;
    std::optional<JsonValue> json = JsonReader::parse(text, &syntaxError);
    if (!json) {
        // A refusal that comes without a text is reported as an empty document.
        errors.fail(syntaxError.empty() ? "the document is empty" : "not valid JSON: " + syntaxError);
        return nullptr;
    }
    // The tree must be in its final place before the walk starts, because the descriptions keep
    // pointers into it.
    auto document = std::make_shared<Document>(errors.file(), std::move(*json));
    // A parser for each document starts with no ids, so two documents may use the same one.
    DocumentParser parser(errors);
    if (!parser.parseRoot(*document, isTemplate)) return nullptr;
    return document;
}

bool DocumentParser::parseRoot(Document& document, bool isTemplate) {
    const JsonValue& json = document.json();
    const std::string_view rootKey = isTemplate ? "root" : "objects";
    if (!json.isObject()) return errors_.fail(isTemplate ? "a template is { \"root\": object }" : "a scene is { \"objects\": [...] }");
    // Runs before the check for a missing root key, so a misspelled "objects" is reported by the
    // name that was actually written.
    for (const auto& [key, value] : json.asObject())
        if (key != rootKey) return errors_.fail("unknown key '" + key + "' (expected '" + std::string(rootKey) + "')");
    const JsonValue* root = json.find(rootKey);
    if (!root) return errors_.fail("missing '" + std::string(rootKey) + "'");

    auto& objects = document.editObjects();
    if (isTemplate) {
        // A template's single root is stored as the first entry of the same list a scene uses.
        objects.resize(1);
        return parseObject(*root, objects.front());
    }
    if (!root->isArray()) return errors_.fail("'objects' must be an array of objects");
    // Sized once before the loop, so the entry handed to parseObject() does not move while it is
    // filled. An empty array is accepted and gives a scene without objects.
    objects.resize(root->size());
    for (std::size_t i = 0; i < root->size(); ++i)
        if (!parseObject(root->asArray()[i], objects[i])) return false;
    return true;
}

// Finds a name before anything is validated, so that even the first error can say which object it
// means. It tries "name", then "id", then the template's file name without its extension
// ("@templates/gate.json" gives "gate"). A value of the wrong kind is passed over here and left to
// the later checks.
std::string DocumentParser::nameFor(const JsonValue& json) const {
    if (const JsonValue* name = json.find("name"); name && name->isString()) return name->asString();
    if (const JsonValue* id = json.find("id"); id && id->isString() && !id->asString().empty()) return id->asString();
    if (const JsonValue* path = json.find("template"); path && path->isString())
        return std::filesystem::path(path->asString()).stem().string();
    return "GameObject";
}

bool DocumentParser::parseObject(const JsonValue& json, ObjectDescription& out) {
    // Must return before names_ is pushed, since the matching pop is at the end of the method.
    if (!json.isObject()) return errors_.fail("expected an object {\"name\": ..., \"components\": [...]}");
    names_.push_back(nameFor(json));
    // Set before parseCommon(), because parseId() stores this label to name the other object when
    // an id is repeated.
    out.label = joined(names_);
    const auto scope = errors_.label("object '" + out.label + "'");
    // The lambda lets each early return inside it still reach the pop_back() below.
    const bool ok = [&] {
        // The mere presence of "template" makes this an instance and decides which keys are
        // allowed.
        const JsonValue* templatePath = json.find("template");
        if (!checkKeys(json, templatePath != nullptr) || !parseCommon(json, out)) return false;
        if (templatePath) {
            if (!templatePath->isString() || !templatePath->asString().starts_with('@'))
                return errors_.fail("'template' must be a path \"@templates/...\"");
            // Normalized because DocumentBuilder compares template paths as text to find one that
            // contains itself. The template is not loaded here, so a missing one shows up when the
            // document is built.
            out.templatePath = AssetRegistry::normalizePath(templatePath->asString());
            if (const JsonValue* set = json.find("set")) return parseOverrides(*set, out);
            return true;
        }
        if (const JsonValue* components = json.find("components")) {
            if (!components->isArray()) return errors_.fail("'components' must be an array");
            out.components.resize(components->size());
            for (std::size_t i = 0; i < components->size(); ++i)
                if (!parseComponent(components->asArray()[i], out.components[i])) return false;
        }
        if (const JsonValue* children = json.find("children")) {
            if (!children->isArray()) return errors_.fail("'children' must be an array");
            out.children.resize(children->size());
            for (std::size_t i = 0; i < children->size(); ++i)
                if (!parseObject(children->asArray()[i], out.children[i])) return false;
        }
        return true;
    }();
    names_.pop_back();
    return ok;
}

bool DocumentParser::checkKeys(const JsonValue& json, bool isInstance) {
    for (const auto& [key, value] : json.asObject()) {
        if (isInstance ? isOneOf(key, kInstanceKeys) : isOneOf(key, kObjectKeys)) continue;
        // These two are valid on a plain object, so they get a message that says what to do
        // instead of a list of keys.
        if (isInstance && (key == "components" || key == "children"))
            return errors_.fail("a template instance cannot add '" + key + "': change the template, or use 'set'");
        return errors_.fail("unknown key '" + key + "' (expected " + (isInstance ? listOf(kInstanceKeys) : listOf(kObjectKeys)) + ")");
    }
    return true;
}

bool DocumentParser::parseCommon(const JsonValue& json, ObjectDescription& out) {
    if (!parseId(json, out)) return false;
    // There is no resolver in this context: the object's own values are read on the spot and leave
    // no reference to settle later.
    ReadContext context{errors_, nullptr};
    if (const JsonValue* name = json.find("name")) {
        const auto scope = errors_.field("name");
        if (!readValue(*name, out.name, context)) return false;
    } else if (!json.find("template")) {
        // A plain object takes the name found by nameFor(), such as its id. An instance without a
        // name keeps an empty one, which tells DocumentBuilder to use the name of the template's
        // root.
        out.name = names_.back();
    }
    // This and the values below are optionals filled only when their key is present. An empty one
    // means "not given" to DocumentBuilder, which then falls back to the template's value or
    // leaves the object's own.
    if (const JsonValue* tag = json.find("tag")) {
        const auto scope = errors_.field("tag");
        if (!readValue(*tag, out.tag.emplace(), context)) return false;
    }
    if (const JsonValue* layer = json.find("layer")) {
        const auto scope = errors_.field("layer");
        // A layer may be given by name or by number; a negative result from the lookup means the
        // name is unknown.
        if (layer->isString()) {
            out.layer = Layers::nameToLayer(layer->asString());
            if (*out.layer < 0) return errors_.fail("no layer is named '" + layer->asString() + "'");
        } else if (!readValue(*layer, out.layer.emplace(), context)) {
            return false;
        }
        // Checked for both forms, so 31 passes and 32 is refused.
        if (*out.layer < 0 || *out.layer > 31) return errors_.fail("a layer is 0-31, got " + std::to_string(*out.layer));
    }
    if (const JsonValue* active = json.find("active")) {
        const auto scope = errors_.field("active");
        if (!readValue(*active, out.active.emplace(), context)) return false;
    }
    if (const JsonValue* position = json.find("position")) {
        const auto scope = errors_.field("position");
        if (!readValue(*position, out.position.emplace(0.0f), context)) return false;
    }
    if (const JsonValue* rotation = json.find("rotation")) {
        const auto scope = errors_.field("rotation");
        // The w part comes first in this constructor, so the value starts as the identity
        // rotation.
        if (!readValue(*rotation, out.rotation.emplace(1.0f, 0.0f, 0.0f, 0.0f), context)) return false;
    }
    if (const JsonValue* scale = json.find("scale")) {
        const auto scope = errors_.field("scale");
        // A single number scales all axes alike: 2 is read into x and then spread to (2, 2, 2).
        if (scale->isNumber()) {
            glm::vec3& uniform = out.scale.emplace(1.0f);
            if (!readValue(*scale, uniform.x, context)) return false;
            uniform = glm::vec3(uniform.x);
        } else if (!readValue(*scale, out.scale.emplace(1.0f), context)) {
            return false;
        }
        // A zero axis flattens the object for good: its world-to-local matrix has no inverse.
        if (out.scale->x == 0.0f || out.scale->y == 0.0f || out.scale->z == 0.0f)
            return errors_.fail("a scale of 0 on any axis cannot be undone; hide the object instead");
        // Mirrored, the faces turn inside out (and are culled), and colliders ignore the sign.
        if (out.scale->x < 0.0f || out.scale->y < 0.0f || out.scale->z < 0.0f)
            return errors_.fail("a scale is positive on every axis; a negative one would mirror the object");
    }
    return true;
}

bool DocumentParser::parseId(const JsonValue& json, ObjectDescription& out) {
    const JsonValue* id = json.find("id");
    // An id is optional; an object without one simply cannot be the target of a reference.
    if (!id) return true;
    const auto scope = errors_.field("id");
    if (!id->isString() || id->asString().empty()) return errors_.fail("an id is a non-empty string");
    out.id = id->asString();
    // These characters have a meaning elsewhere in documents: '#' starts a reference, '/'
    // separates the names in a path and '@' starts a template path.
    if (out.id.find_first_of("#/@") != std::string::npos) return errors_.fail("an id cannot hold '#', '/' or '@'");
    // emplace() leaves an existing entry alone, so on a duplicate "earlier" still holds the label
    // of the first object. Ids are unique across the whole document, at whatever depth, but those
    // inside a placed template do not count.
    const auto [earlier, added] = ids_.emplace(out.id, out.label);
    if (!added) return errors_.fail("duplicate id '" + out.id + "' (also on object '" + earlier->second + "')");
    return true;
}

bool DocumentParser::parseComponent(const JsonValue& json, ComponentDescription& out) {
    if (!json.isObject()) return errors_.fail("a component is {\"type\": \"Name\", fields...}");
    const JsonValue* type = json.find("type");
    if (!type || !type->isString()) return errors_.fail("a component needs \"type\": \"Name\"");
    const auto scope = errors_.label("component " + type->asString());
    if (type->asString() == "Transform")
        return errors_.fail("Transform is built in: give position, rotation and scale on the object");
    out.type = ComponentRegistry::find(type->asString());
    if (!out.type) return errors_.fail("unknown component type '" + type->asString() + "'");
    // DocumentBuilder calls create() without asking again, so types that cannot be created have to
    // be stopped here.
    if (!out.type->canCreate()) return errors_.fail("component type '" + type->asString() + "' cannot be created (an abstract base)");

    const TypeDescription& description = out.type->description();
    for (const auto& member : json.asObject()) {
        const std::string& key = member.first;
        if (key == "type") continue;
        // A type that describes a field of its own called "enabled" keeps it, and the key is then
        // handled like other fields. Otherwise the key sets the component's own flag, which is
        // read at once.
        if (key == "enabled" && !description.findField(key)) {
            const auto field = errors_.field("enabled");
            ReadContext context{errors_, nullptr};
            if (!readValue(member.second, out.enabled, context)) return false;
            continue;
        }
        const FieldAccess* field = description.findField(key);
        if (!field) return errors_.fail("unknown field '" + key + "'");
        // Only the field's name is checked here. A value of the wrong kind is found when
        // DocumentBuilder reads it.
        out.fields.push_back({field, &member.second});
    }
    return true;
}

bool DocumentParser::parseOverrides(const JsonValue& json, ObjectDescription& out) {
    if (!json.isObject()) return errors_.fail("'set' maps \"TypeName.field\" or \"child/TypeName.field\" to values");
    for (const auto& member : json.asObject()) {
        const std::string& key = member.first;
        const auto scope = errors_.label("set '" + key + "'");
        FieldOverride entry;
        entry.key = key;
        entry.value = &member.second;
        // The last slash ends the object path: "Door/Hinge/Light.color" gives the path
        // "Door/Hinge", the type "Light" and the field "color". Without a slash the path stays
        // empty and means the root of the template.
        const auto slash = key.rfind('/');
        const std::string target = slash == std::string::npos ? key : key.substr(slash + 1);
        entry.objectPath = slash == std::string::npos ? std::string() : key.substr(0, slash);
        // Searched only after the last slash, so object names in the path may contain dots. The
        // first dot splits, so further ones belong to the field name.
        const auto dot = target.find('.');
        // Refuses keys with an empty part: "Light", ".color", "Light." and "/Light.color" all end
        // here.
        if (dot == std::string::npos || dot == 0 || dot + 1 == target.size() || (slash != std::string::npos && entry.objectPath.empty()))
            return errors_.fail("a 'set' key reads \"TypeName.field\" or \"child/TypeName.field\"");
        const std::string typeName = target.substr(0, dot);
        const std::string fieldName = target.substr(dot + 1);
        // canCreate() is not asked, as an override creates nothing. Whether the template has such
        // a component at that path is known only after building, when checkOverridesUsed() looks.
        entry.type = ComponentRegistry::find(typeName);
        if (!entry.type) return errors_.fail("unknown component type '" + typeName + "'");
        entry.field = entry.type->description().findField(fieldName);
        if (!entry.field) return errors_.fail("component " + typeName + " has no field '" + fieldName + "'");
        out.overrides.push_back(std::move(entry));
    }
    return true;
}

} // namespace engine
