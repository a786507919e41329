/*
 * Writes live objects as JSON by walking down from an object to its components and then, through
 * its transform, to its children. The write functions append to a writer the caller owns, so they
 * can nest inside larger output, while the dump functions create their own writer and return its
 * text.
 */
#include "engine/content/Dump.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/storage/JsonWriter.h"

namespace engine {

void writeComponent(JsonWriter& out, const Component& component) {
    out.beginObject();
    out.key("type").value(ComponentRegistry::nameOf(component));
    // A Transform is written from its local values, without an 'enabled' key, and does not go
    // through a description.
    if (const auto* transform = dynamic_cast<const Transform*>(&component)) {
        out.key("localPosition");
        writeValue(out, transform->localPosition());
        out.key("localEulerAngles");
        writeValue(out, transform->localEulerAngles());
        out.key("localScale");
        writeValue(out, transform->localScale());
    } else {
        out.key("enabled").value(component.enabled());
        // A component with no registered type still appears, with just its type name and enabled
        // state.
        if (const ComponentType* type = ComponentRegistry::typeOf(component))
            type->description().writeFields(type->cast(component), out);
    }
    out.endObject();
}

void writeObject(JsonWriter& out, const GameObject& object) {
    out.beginObject();
    out.key("name").value(object.name());
    out.key("tag").value(object.tag());
    out.key("layer").value(object.layer());
    out.key("active").value(object.activeSelf());
    out.key("components").beginArray();
    for (Component* component : object.getComponents<Component>()) writeComponent(out, *component);
    out.endArray();
    out.key("children").beginArray();
    // Recurses with the same writer, so each child becomes a complete object inside this array.
    for (const Transform* child : object.transform().children()) writeObject(out, child->gameObject());
    out.endArray();
    out.endObject();
}

std::string dumpComponent(const Component& component) {
    JsonWriter out;
    writeComponent(out, component);
    return out.take();
}

std::string dumpObject(const GameObject& object) {
    JsonWriter out;
    writeObject(out, object);
    return out.take();
}

} // namespace engine
