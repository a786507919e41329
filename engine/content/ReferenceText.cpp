/*
 * Handles reference text in both directions. parse() splits the text into an id and an optional
 * type name, findComponent() uses the type name to pick a component on an object the caller has
 * already found, and of() writes text for a live target. Errors come back as text, so the caller
 * decides how to report them.
 */
#include "engine/content/ReferenceText.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

bool ReferenceText::parse(std::string_view text, Parts& parts, std::string* error) {
    const auto failure = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!text.starts_with('#')) return failure("expected a reference \"#id\" or \"#id/Type\", got '" + std::string(text) + "'");
    text.remove_prefix(1);
    const auto slash = text.find('/');
    // Splits at the first slash: "#boat/Hull" gives "boat" and "Hull". For "#boat" the slash is
    // npos, so substr takes the whole rest and the type name stays empty.
    parts.id = std::string(text.substr(0, slash));
    parts.typeName = slash == std::string_view::npos ? std::string() : std::string(text.substr(slash + 1));
    if (parts.id.empty()) return failure("a reference needs an object id after '#'");
    // Rejects "#boat/", which would otherwise look the same as "#boat" to callers.
    if (slash != std::string_view::npos && parts.typeName.empty())
        return failure("a reference needs a component type after '/'");
    return true;
}

std::string ReferenceText::findComponent(GameObject& object, std::string_view typeName, Fits fits,
                                         std::type_index fieldType, Component*& found) {
    found = nullptr;
    const std::string expected = ComponentRegistry::labelOf(fieldType);
    // Without a type name the field's type decides, and the first fitting component in the
    // object's order wins.
    if (typeName.empty()) {
        for (Component* component : object.getComponents<Component>())
            if (fits(*component)) {
                found = component;
                return {};
            }
        return "object '" + object.name() + "' has no " + expected + " component";
    }
    const ComponentType* named = ComponentRegistry::find(typeName);
    if (!named) return "unknown component type '" + std::string(typeName) + "'";
    for (Component* component : object.getComponents<Component>()) {
        if (!named->matches(*component)) continue;
        // The first component of the named type settles the result; if it does not fit the field,
        // later ones are not tried.
        if (!fits(*component)) return "component " + std::string(typeName) + " is not a " + expected;
        found = component;
        return {};
    }
    return "object '" + object.name() + "' has no component " + std::string(typeName);
}

// A null target fails both casts and gives empty text.
std::string ReferenceText::of(const Object* target) {
    if (const auto* object = dynamic_cast<const GameObject*>(target)) return "#" + object->name();
    if (const auto* component = dynamic_cast<const Component*>(target))
        return "#" + component->gameObject().name() + "/" + ComponentRegistry::nameOf(*component);
    return {};
}

} // namespace engine
