/*
 * Turns a JSON binding into a method call on a live object, and back into JSON. read resolves the
 * component type, method and argument at once but defers the target, which is known only by id at
 * that point; bind later stores the object or one of its components. invoke recovers the typed
 * pointer through described and passes either the fixed argument or the raised one. A binding must
 * stay at the same address between read and its deferred bind.
 */
#include "engine/content/ContentBinding.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ReferenceText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// The object's own methods a binding can call without naming a component.
const TypeDescription& gameObjectMethods() {
    // Methods must be listed here before a binding can call them on the object itself.
    static const TypeDescription description = [] {
        TypeDescription made(typeid(GameObject));
        Fields<GameObject> methods(made);
        methods.method("SetActive", &GameObject::setActive);
        return made;
    }();
    return description;
}

// In strict mode a misspelled key such as "arg" is an error; otherwise unknown keys are ignored.
bool checkKeys(const JsonValue& json, ReadContext& context) {
    static constexpr std::array<std::string_view, 4> known{"target", "component", "method", "argument"};
    if (!context.errors.strict()) return true;
    for (const auto& [key, value] : json.asObject())
        if (std::find(known.begin(), known.end(), key) == known.end())
            return context.errors.fail("unknown key '" + key + "' in a binding (expected target, component, method, argument)");
    return true;
}

} // namespace

bool ContentBinding::read(const JsonValue& json, ContentBinding& out, ReadContext& context,
                          std::optional<std::type_index> raisedType) {
    ErrorContext& errors = context.errors;
    if (!json.isObject()) return errors.fail("expected a binding {\"target\", \"component\", \"method\"}");
    if (!checkKeys(json, context)) return false;

    const JsonValue* target = json.find("target");
    if (!target || !target->isString()) return errors.fail("a binding needs a \"target\": \"#id\"");
    ReferenceText::Parts parts;
    std::string error;
    if (!ReferenceText::parse(target->asString(), parts, &error)) return errors.fail(error);

    // The component may be named in the target text or under "component". If both name one they
    // must agree: "#door/Transform" with "component": "Transform" passes, with "LevelManager" it
    // fails.
    std::string componentName = parts.typeName;
    if (const JsonValue* component = json.find("component")) {
        if (!component->isString()) return errors.fail("\"component\" must be a component type name");
        if (!componentName.empty() && componentName != component->asString())
            return errors.fail("the target names component " + componentName + " but \"component\" says " + component->asString());
        componentName = component->asString();
    }
    const TypeDescription* description = &gameObjectMethods();
    // Null stands for the game object itself here and in bind, described, label and write. Leaving
    // the component out and naming "GameObject" both end up this way.
    out.componentType_ = nullptr;
    if (!componentName.empty() && componentName != "GameObject") {
        out.componentType_ = ComponentRegistry::find(componentName);
        if (!out.componentType_) return errors.fail("unknown component type '" + componentName + "'");
        description = &out.componentType_->description();
    }

    const JsonValue* method = json.find("method");
    if (!method || !method->isString()) return errors.fail("a binding needs a \"method\"");
    const std::string owner = componentName.empty() ? "GameObject" : componentName;
    out.method_ = description->findMethod(method->asString());
    if (!out.method_) return errors.fail(owner + " has no content method '" + method->asString() + "'");

    const JsonValue* argument = json.find("argument");
    // Both are cleared because out may hold an earlier binding. At most one is set below, and
    // neither for a method without a parameter.
    out.takesRaised_ = false;
    out.argument_.reset();
    // A written argument wins over the raised value. The raised value is used only when its type
    // is exactly the parameter type, without conversion: a raised int does not fit a method taking
    // float.
    if (out.method_->hasParameter()) {
        if (argument) {
            const auto scope = errors.field("argument");
            out.argument_ = out.method_->readArgument(*argument, context);
            if (!out.argument_) return false;
        } else if (raisedType && *raisedType == out.method_->parameterType()) {
            out.takesRaised_ = true;
        } else {
            return errors.fail(owner + "." + method->asString() + " takes an argument: give \"argument\"");
        }
    } else if (argument) {
        return errors.fail(owner + "." + method->asString() + " takes no argument");
    }

    if (!context.references) return errors.fail("a binding needs a scene or template document");
    // The callback writes through this address after read has returned, so out must not be moved
    // or destroyed before the references are settled. An empty returned text means the target was
    // bound. The location is handed over now because the failure may only turn up later.
    ContentBinding* bound = &out;
    context.references->defer(
        parts.id,
        [bound](GameObject& object) {
            std::string failure;
            bound->bind(object, failure);
            return failure;
        },
        errors.location());
    return true;
}

// Takes the first component that matches. Derived types match too, so a binding that names a
// registered base class finds a component of a derived class.
bool ContentBinding::bind(GameObject& object, std::string& error) {
    if (!componentType_) {
        target_.reset(&object);
        return true;
    }
    for (Component* component : object.getComponents<Component>())
        if (componentType_->matches(*component)) {
            target_.reset(component);
            return true;
        }
    error = "object '" + object.name() + "' has no component " + componentType_->name();
    return false;
}

// The method needs a void pointer to the exact described class. The casts adjust the address where
// a base sits at an offset inside the object; turning the Object pointer straight into void* would
// skip that. The result is null when the target is gone or is not of the expected type.
void* ContentBinding::described() const {
    Object* target = target_.get();
    if (!target) return nullptr;
    if (!componentType_) return dynamic_cast<GameObject*>(target);
    auto* component = dynamic_cast<Component*>(target);
    return component ? componentType_->cast(*component) : nullptr;
}

void ContentBinding::invoke(const void* raisedArgument) const {
    // A binding whose method was not resolved does nothing.
    if (!method_) return;
    void* object = described();
    if (!object) return; // the target was destroyed: like a listener whose owner is gone
    // With takesRaised_ set, raisedArgument must point to a value of the raisedType that was given
    // to read, since nothing here checks it again. For a method without a parameter, argument_ is
    // empty and null is passed.
    const void* argument = takesRaised_ ? raisedArgument : argument_.get();
    guardedCall(label(), [&] { method_->invoke(object, argument); });
}

const std::string& ContentBinding::methodName() const {
    // Static so that the returned reference stays valid when there is no method.
    static const std::string none;
    return method_ ? method_->name() : none;
}

std::string ContentBinding::label() const {
    return (componentType_ ? componentType_->name() : std::string("GameObject")) + "." + methodName();
}

void ContentBinding::write(JsonWriter& out) const {
    out.beginObject();
    out.key("target");
    const Object* target = target_.get();
    // The component is written under its own key, so "target" has to name the object that owns it.
    if (const auto* component = dynamic_cast<const Component*>(target)) target = &component->gameObject();
    if (target) out.value(ReferenceText::of(target));
    else out.null();
    if (componentType_) out.key("component").value(componentType_->name());
    out.key("method").value(methodName());
    // A binding that takes the raised value has no argument_, so the key is left out, and that
    // absence is what makes read choose the raised value again.
    if (argument_ && method_) {
        out.key("argument");
        method_->writeArgument(out, argument_.get());
    }
    out.endObject();
}

// The type and method pointers are shared with the copy, since they refer to registered
// descriptions. The target and the argument go through the context instead.
void ContentBinding::copyTo(ContentBinding& copy, CopyContext& context) const {
    copy.target_.reset(context.remap(target_.get()));
    copy.componentType_ = componentType_;
    copy.method_ = method_;
    copy.takesRaised_ = takesRaised_;
    copy.argument_ = method_ && argument_ ? method_->copyArgument(argument_.get(), context) : nullptr;
}

// Null gives an empty list, and a single object is read as a list of one. After a successful read,
// out must not be resized or reassigned until the deferred targets are bound.
bool ContentBinding::readList(const JsonValue& json, std::vector<ContentBinding>& out, ReadContext& context,
                              std::optional<std::type_index> raisedType) {
    out.clear();
    if (json.isNull()) return true;
    if (json.isObject()) {
        out.resize(1);
        return read(json, out.front(), context, raisedType);
    }
    if (!json.isArray()) return context.errors.fail("expected a list of bindings");
    // Sized first: each binding's target is settled later through its address.
    out.resize(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto scope = context.errors.index(i);
        if (!read(json.asArray()[i], out[i], context, raisedType)) return false;
    }
    return true;
}

void ContentBinding::writeList(JsonWriter& out, const std::vector<ContentBinding>& bindings) {
    out.beginArray();
    for (const ContentBinding& binding : bindings) binding.write(out);
    out.endArray();
}

void ContentBinding::copyList(const std::vector<ContentBinding>& from, std::vector<ContentBinding>& to, CopyContext& context) {
    // The old contents of to are overwritten before from is read, so the two must be different
    // vectors.
    to.assign(from.size(), ContentBinding());
    for (std::size_t i = 0; i < from.size(); ++i) from[i].copyTo(to[i], context);
}

} // namespace engine
