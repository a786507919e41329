#pragma once
#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// A named object in a scene: tag, layer, active flag, a Transform and components.
class GameObject final : public Object {
public:
    // Creates an active root object in the current world.
    static GameObject& create(std::string name = "GameObject");

    // Finders over the loaded objects (objects kept across loads included).
    static GameObject* find(std::string_view name); // active objects only
    static GameObject* findWithTag(std::string_view tag);
    // Results come root by root, each object before its descendants; inactive objects are left
    // out.
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Move on every change of any object's layer, and of any object's place in an active hierarchy
    // (let a watcher of many objects skip reading each while nothing changed).
    static std::uint64_t layerChangeCount() { return layerChanges_; }
    static std::uint64_t activationChangeCount() { return activationChanges_; }
    void setLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Can be false while activeSelf() is true, when an ancestor is switched off.
    bool activeInHierarchy() const { return hierarchyActive_; }
    void setActive(bool active);

    // The pointer starts out null and is not checked here, so it has to be set before anything
    // asks for the transform.
    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    bool isDestroyQueued() const { return destroyQueued_; }

    template <class T, class... A> T& addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        // The typed reference is taken before the move, since the smart pointer is empty once
        // attach() owns the component.
        T& added = *component;
        attach(std::move(component));
        return added;
    }
    Component& addComponent(std::unique_ptr<Component> component) { return attach(std::move(component)); }

    // T may be a base class or an interface, as the match is made by cast. With several matches
    // the one attached first wins, and a component queued for removal counts as gone already.
    template <class T> T* getComponent() const {
        for (const auto& component : components_)
            if (auto* match = componentCast<T>(component.get()); match && !component->destroyQueued_) return match;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_)
            if (auto* match = componentCast<T>(component.get()); match && !component->destroyQueued_)
                found.push_back(match);
        return found;
    }
    // Self first, then descendants depth-first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visitHierarchy(includeInactive, [&](const GameObject& object) {
            found = object.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        // If this object is itself inactive and includeInactive is false, the walk ends before its
        // first visit and the list is empty.
        std::vector<T*> found;
        visitHierarchy(includeInactive, [&](const GameObject& object) {
            for (T* match : object.getComponents<T>()) found.push_back(match);
            return true;
        });
        return found;
    }
    // Self first, then each ancestor.
    template <class T> T* getComponentInParent(bool includeInactive = false) const {
        for (const Transform* at = transform_; at; at = at->parent()) {
            const GameObject& object = at->gameObject();
            // An inactive object is skipped, not a stopping point: when this object is switched
            // off under an active parent, the parent's components are still found.
            if (!includeInactive && !object.activeInHierarchy()) continue;
            if (T* match = object.getComponent<T>()) return match;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and its descendants depth-first; the visitor returns false to stop.
    template <class V> bool visitHierarchy(bool includeInactive, V&& visitor) const {
        // True means "carry on", so a skipped inactive subtree does not stop its siblings from
        // being visited. False comes only from the visitor and unwinds the whole walk.
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!visitor(*this)) return false;
        // The visitor is passed on as an lvalue, without forwarding, because the same one serves
        // every child.
        for (Transform* child : transform_->children())
            if (!child->gameObject().visitHierarchy(includeInactive, visitor)) return false;
        return true;
    }

private:
    friend class World;
    friend class Component;
    friend class Transform;
    friend void keepAcrossSceneLoads(GameObject&);
    // Private, so objects are made by the class itself or its friends; create() goes through the
    // World.
    GameObject(World& world, std::string name);

    Component& attach(std::unique_ptr<Component> component);
    void propagateActivation(bool becameActive);
    void setHierarchyFlag(bool active);
    void runActivationHooks(bool becameActive);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool hierarchyActive_ = true; // cached: own flag and every ancestor's
    bool destroyQueued_ = false;
    bool destroying_ = false; // its immediate removal is under way
    bool keepAcrossLoads_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    inline static std::uint64_t layerChanges_ = 0;
    inline static std::uint64_t activationChanges_ = 0;
    std::size_t hierarchyOrder_ = 0; // place in a walk of the loaded objects, as of the world's last count
};

// Deferred removal at the end of the frame (children and components go with the object).
void destroy(GameObject& object);
void destroy(Component& component);
void destroy(GameObject* object);
// Removal now, for temporary objects.
void destroyImmediate(GameObject& object);
void destroyImmediate(Component& component);

// Keeps a root object (and its children) alive across scene loads; a child is detached first.
void keepAcrossSceneLoads(GameObject& object);

// Default arguments belong to these declarations and must not be repeated on the definitions
// below.
template <class T> T* findObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false);

} // namespace engine

#include "engine/core/World.h"

namespace engine {

template <class V> void World::visitObjects(bool includeInactive, V&& visitor) const {
    const std::vector<GameObject*> snapshot = roots();
    for (GameObject* root : snapshot) {
        if (root->isDestroyQueued()) continue;
        if (!root->visitHierarchy(includeInactive, [&](const GameObject& object) {
                return object.isDestroyQueued() || visitor(object);
            }))
            return;
    }
}

namespace detail {
template <class T> bool isA(Component* component) { return componentCast<T>(component) != nullptr; }
template <class T> World::TypeMatches& matchesOf() {
    thread_local World::TypeMatches matches;
    return matches;
}
} // namespace detail

template <class T> T* findObjectOfType(bool includeInactive) {
    const std::vector<Component*> found =
        World::current().componentsMatching(detail::matchesOf<T>(), &detail::isA<T>, includeInactive, true);
    return found.empty() ? nullptr : componentCast<T>(found.front());
}

template <class T> std::vector<T*> findObjectsOfType(bool includeInactive) {
    const std::vector<Component*> matching =
        World::current().componentsMatching(detail::matchesOf<T>(), &detail::isA<T>, includeInactive, false);
    std::vector<T*> found;
    found.reserve(matching.size());
    for (Component* component : matching) found.push_back(componentCast<T>(component));
    return found;
}

// Moves on each attach of a component of type T (or derived from it) to an object of the world.
template <class T> std::uint64_t componentAttachesOfType(const World& world) {
    return world.attachesMatching(detail::matchesOf<T>(), &detail::isA<T>);
}

} // namespace engine
