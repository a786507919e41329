#pragma once
// One call bound in content: { "target": "#id", "component": "TypeName", "method": "Name", "argument": value }.
// Without "component" the method is one of the object's own (SetActive). The argument is converted to the
// method's parameter type when the document loads; a binding of a ContentEventOf<T> whose method takes a T
// and gives no argument receives the raiser's value.
#include "engine/content/ComponentType.h"
#include "engine/content/CopyContext.h"
#include "engine/content/MethodAccess.h"
#include "engine/content/ReadContext.h"
#include "engine/core/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class ContentBinding {
public:
    // `raisedType` is the type a ContentEventOf<T> passes along, or nullopt for a plain event.
    static bool read(const JsonValue& json, ContentBinding& out, ReadContext& context, std::optional<std::type_index> raisedType);
    void write(JsonWriter& out) const;
    // The same binding in a copied hierarchy: a target inside it moves to the copy's counterpart.
    void copyTo(ContentBinding& copy, CopyContext& context) const;

    // Guarded: an error is logged and ends this call only. A destroyed target is skipped.
    void invoke(const void* raisedArgument) const;

    // An event's list of bindings (a single binding object is accepted as a list of one).
    static bool readList(const JsonValue& json, std::vector<ContentBinding>& out, ReadContext& context,
                         std::optional<std::type_index> raisedType);
    static void writeList(JsonWriter& out, const std::vector<ContentBinding>& bindings);
    static void copyList(const std::vector<ContentBinding>& from, std::vector<ContentBinding>& to, CopyContext& context);

    bool takesRaisedArgument() const { return takesRaised_; }
    const std::string& methodName() const;
    Object* target() const { return target_.get(); }
    // "Type.Method" for logs.
    std::string label() const;

private:
    bool bind(GameObject& object, std::string& error);
    void* described() const;

    Ref<Object> target_;                          // the component, or the object for its own methods
    const ComponentType* componentType_ = nullptr; // null: the GameObject itself
    const MethodAccess* method_ = nullptr;
    std::shared_ptr<void> argument_;
    bool takesRaised_ = false;
};

} // namespace engine
