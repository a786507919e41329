#pragma once
// Reference text in documents: "#objectId" or "#objectId/TypeName".
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Component;
class GameObject;
class Object;

class ReferenceText {
public:
    struct Parts {
        std::string id;
        std::string typeName; // empty for "#objectId"
    };
    // False (with *error set) for text that is not a reference.
    static bool parse(std::string_view text, Parts& parts, std::string* error);

    using Fits = bool (*)(const Component&);
    // The component "#id/TypeName" names on `object`, or with no type name the first one that fits the
    // field. Returns an error text (empty on success); `fieldType` names the field's type in it.
    static std::string findComponent(GameObject& object, std::string_view typeName, Fits fits,
                                     std::type_index fieldType, Component*& found);

    // How a live target is written back: "#name" for an object, "#name/TypeName" for a component.
    static std::string of(const Object* target);
};

} // namespace engine
