#pragma once
// A scene or template object as read from its document, checked but not yet built. Values point into
// the document's JSON tree (they are converted when the object is built, where references can settle).
#include "engine/content/ComponentType.h"
#include "engine/content/FieldAccess.h"
#include "engine/core/Math.h"
#include "engine/storage/JsonValue.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct FieldSetting {
    const FieldAccess* field;
    const JsonValue* value;
};

struct ComponentDescription {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldSetting> fields; // document order
};

// One entry of a template instance's "set": "child/TypeName.field" (no path for the root).
struct FieldOverride {
    std::string key;
    std::string objectPath;
    const ComponentType* type = nullptr;
    const FieldAccess* field = nullptr;
    const JsonValue* value = nullptr;
};

struct ObjectDescription {
    std::string id;    // document-local, for "#id" references; may be empty
    std::string name;  // for an instance: empty keeps the template root's name
    std::string label; // name path in the document, for messages ("UI/levelText")
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;

    std::string templatePath; // non-empty for a template instance
    std::vector<FieldOverride> overrides;

    bool isInstance() const { return !templatePath.empty(); }
};

} // namespace engine
