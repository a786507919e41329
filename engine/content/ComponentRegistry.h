#pragma once
// Component and record types by their registered names. Each component's .cpp registers it once:
//   ENGINE_COMPONENT(Quirn::Common::LevelManager, "LevelManager");
// and a plain record (a configuration table row) the same way:
//   ENGINE_RECORD(BoatData, "BoatData");
#include "engine/content/ComponentType.h"
#include "engine/content/Fields.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class ComponentRegistry {
public:
    template <class T> static bool registerComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        ComponentType::Factory factory;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        return add(ComponentType(std::move(name), typeid(T), descriptionOf<T>(), std::move(factory),
                                 [](Component* component) -> void* { return dynamic_cast<T*>(component); }));
    }
    template <class T> static bool registerRecord(std::string name) {
        return addRecord(std::move(name), typeid(T), descriptionOf<T>());
    }

    static const ComponentType* find(std::string_view name);
    // The entry registered for exactly this type.
    static const ComponentType* find(std::type_index type);
    template <class T> static const ComponentType* find() { return find(typeid(T)); }
    // The entry of a live component's own type; nullptr when that type is not registered.
    static const ComponentType* typeOf(const Component& component);
    // The registered name of a live component's type, else its class name.
    static std::string nameOf(const Component& component);
    // A type's registered name, else its class name (for messages).
    static std::string labelOf(std::type_index type);

    static const TypeDescription* findRecord(std::string_view name);
    static std::vector<std::string> componentNames();
    // Registrations that clashed with an earlier one (the first one stays).
    static const std::vector<std::string>& problems();

private:
    static bool add(ComponentType type);
    static bool addRecord(std::string name, std::type_index type, const TypeDescription& description);
};

} // namespace engine

#define ENGINE_CONTENT_CONCAT_(a, b) a##b
#define ENGINE_CONTENT_CONCAT(a, b) ENGINE_CONTENT_CONCAT_(a, b)
#define ENGINE_COMPONENT(Type, Name)                                                                      \
    [[maybe_unused]] static const bool ENGINE_CONTENT_CONCAT(engineComponentRegistered_, __COUNTER__) = \
        ::engine::ComponentRegistry::registerComponent<Type>(Name)
#define ENGINE_RECORD(Type, Name)                                                                      \
    [[maybe_unused]] static const bool ENGINE_CONTENT_CONCAT(engineRecordRegistered_, __COUNTER__) = \
        ::engine::ComponentRegistry::registerRecord<Type>(Name)
