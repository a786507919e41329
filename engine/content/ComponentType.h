#pragma once
#include "engine/content/TypeDescription.h"
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

// A component type as content knows it: its registered name, its description and how to make one.
class ComponentType {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    // The component as a pointer to the described type, or nullptr when it is not one.
    using Cast = void* (*)(Component*);

    ComponentType(std::string name, std::type_index type, const TypeDescription& description, Factory factory, Cast cast)
        : name_(std::move(name)), type_(type), description_(&description), factory_(std::move(factory)), cast_(cast) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    const TypeDescription& description() const { return *description_; }

    // False for abstract bases and built-in types a document cannot add (Transform).
    bool canCreate() const { return static_cast<bool>(factory_); }
    std::unique_ptr<Component> create() const { return factory_ ? factory_() : nullptr; }

    void* cast(Component& component) const { return cast_(&component); }
    const void* cast(const Component& component) const { return cast_(const_cast<Component*>(&component)); }
    // True for components of this type or a type derived from it.
    bool matches(const Component& component) const { return cast(component) != nullptr; }

private:
    std::string name_;
    std::type_index type_;
    const TypeDescription* description_;
    Factory factory_;
    Cast cast_;
};

} // namespace engine
