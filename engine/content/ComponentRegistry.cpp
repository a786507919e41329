/*
 * Keeps the process-wide tables that lead from registered names and C++ types to component
 * entries, and from names to record descriptions. Registrations come in through add and addRecord,
 * and name clashes are collected in problems instead of being thrown. The find functions return
 * pointers into these tables, or nullptr for something unknown. Entries are not removed, so those
 * pointers can be kept.
 */
#include "engine/content/ComponentRegistry.h"

#include "engine/core/Transform.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

struct Components {
    std::deque<ComponentType> types; // stable addresses
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, const ComponentType*, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
    std::map<std::string, const TypeDescription*, std::less<>> records;
    std::vector<std::string> problems;

    void addType(ComponentType type) {
        if (byName.contains(type.name())) {
            problems.push_back("component type '" + type.name() + "' is registered twice");
            return;
        }
        types.push_back(std::move(type));
        const ComponentType& added = types.back();
        byName.emplace(added.name(), &added);
        // When one C++ type is registered under two names, emplace keeps the first entry here,
        // while both names stay in byName.
        byType.emplace(added.type(), &added);
    }
};

const TypeDescription& transformDescription() {
    // Its pose is written on the object ("position", "rotation", "scale"), not as fields.
    static const TypeDescription description(typeid(Transform));
    return description;
}

Components& components() {
    // Transform is there from the start so "#id/Transform" works whatever the order of static set-up.
    static Components instance = [] {
        Components made;
        // The null factory makes create return nullptr for a Transform.
        made.addType(ComponentType("Transform", typeid(Transform), transformDescription(), nullptr,
                                   [](Component* component) -> void* { return dynamic_cast<Transform*>(component); }));
        // byName and byType point into types. Moving a deque hands over its elements in place, so
        // the pointers survive this return; a copy of Components would still point into the
        // original.
        return made;
    }();
    return instance;
}

// __cxa_demangle returns a malloc'ed buffer that the caller must free, so the text is copied
// first. On failure the raw name is used, and freeing null does nothing.
std::string demangle(const char* name) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string text = status == 0 && demangled ? demangled : name;
    std::free(demangled);
    return text;
}

} // namespace

bool ComponentRegistry::add(ComponentType type) {
    components().addType(std::move(type));
    return true;
}

bool ComponentRegistry::addRecord(std::string name, std::type_index, const TypeDescription& description) {
    Components& all = components();
    if (all.records.contains(name)) {
        all.problems.push_back("record type '" + name + "' is registered twice");
        return false;
    }
    // Only the address is stored, so the description must outlive the registry's use of it.
    all.records.emplace(std::move(name), &description);
    return true;
}

const ComponentType* ComponentRegistry::find(std::string_view name) {
    const auto& byName = components().byName;
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

const ComponentType* ComponentRegistry::find(std::type_index type) {
    const auto& byType = components().byType;
    const auto found = byType.find(type);
    return found == byType.end() ? nullptr : found->second;
}

// typeid on the reference gives the object's dynamic type. The match is exact: an unregistered
// class derived from a registered one yields nullptr.
const ComponentType* ComponentRegistry::typeOf(const Component& component) { return find(typeid(component)); }

std::string ComponentRegistry::nameOf(const Component& component) {
    const ComponentType* type = typeOf(component);
    return type ? type->name() : component.typeName();
}

std::string ComponentRegistry::labelOf(std::type_index type) {
    if (const ComponentType* registered = find(type)) return registered->name();
    std::string name = demangle(type.name());
    // Eight is the length of "engine::", so "engine::Foo" becomes "Foo"; other namespaces are
    // kept.
    if (name.starts_with("engine::")) name = name.substr(8);
    return name;
}

const TypeDescription* ComponentRegistry::findRecord(std::string_view name) {
    const auto& records = components().records;
    const auto found = records.find(name);
    return found == records.end() ? nullptr : found->second;
}

// The names come out sorted, because byName is an ordered map.
std::vector<std::string> ComponentRegistry::componentNames() {
    std::vector<std::string> names;
    for (const auto& [name, type] : components().byName) names.push_back(name);
    return names;
}

const std::vector<std::string>& ComponentRegistry::problems() { return components().problems; }

} // namespace engine
