/*
 * Implements object lookup, layers, activation through the hierarchy, component ownership and the
 * free functions that destroy or keep objects. An activation change first settles the flags of the
 * whole affected subtree and then runs hooks, parents before children. Hooks may destroy or
 * reactivate objects, so that walk works on snapshots and tests its own object again before each
 * step. Activation of components and removal are carried out by the world state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/detail/WorldState.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::create(std::string name) { return World::current().createObject(std::move(name)); }

GameObject* GameObject::find(std::string_view name) {
    GameObject* found = nullptr;
    World::current().visitObjects(false, [&](const GameObject& object) {
        if (object.name() == name) found = const_cast<GameObject*>(&object);
        // False ends the walk, so with duplicate names the first object visited wins.
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::current().visitObjects(false, [&](const GameObject& object) {
        if (object.compareTag(tag)) found = const_cast<GameObject*>(&object);
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    World::current().visitObjects(false, [&](const GameObject& object) {
        if (object.compareTag(tag)) found.push_back(const_cast<GameObject*>(&object));
        return true;
    });
    return found;
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::error("Layer {} is outside 0-31 (object '{}')", layer, name_);
        return;
    }
    // Setting the layer it already has leaves the counter alone.
    if (layer_ != layer) ++layerChanges_;
    layer_ = layer;
}

void GameObject::setLayerRecursively(int layer) {
    visitHierarchy(true, [layer](const GameObject& object) {
        const_cast<GameObject&>(object).setLayer(layer);
        return true;
    });
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = hierarchyActive_;
    activeSelf_ = active;
    const Transform* parent = transform_ ? transform_->parent() : nullptr;
    // Under an inactive parent, switching a child on gives isActive false, equal to wasActive, so
    // only activeSelf_ changes. The child's hooks run later, when the parent's own activation
    // walks down to it.
    const bool isActive = active && (!parent || parent->gameObject().hierarchyActive_);
    if (wasActive != isActive) propagateActivation(isActive);
}

// Called when this object's place in an active hierarchy changed: first every flag of the part of
// the subtree that follows it, then the hooks, so hooks see a consistent hierarchy.
void GameObject::propagateActivation(bool becameActive) {
    // Counted once on the object where the change began, not on its descendants.
    ++activationChanges_;
    setHierarchyFlag(becameActive);
    runActivationHooks(becameActive);
}

void GameObject::setHierarchyFlag(bool active) {
    hierarchyActive_ = active;
    // A child switched off by itself ends the descent: its flag is already false and stays so
    // whichever way this object goes.
    for (Transform* child : transform_->children())
        if (child->gameObject().activeSelf_) child->gameObject().setHierarchyFlag(active);
}

void GameObject::runActivationHooks(bool becameActive) {
    // Skips the children too, although setHierarchyFlag has already changed their flags.
    if (destroyQueued_) return;
    // References: a hook may destroy a sibling component, or a child, at once.
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(components_.size());
    for (const auto& component : components_) snapshot.emplace_back(component.get());
    // The token outlives the object, so it can still be asked after a hook has destroyed this one.
    const auto life = lifeToken();
    for (const Ref<Component>& ref : snapshot) {
        // The life test must come first, as hierarchyActive_ cannot be read once the object is
        // gone. If a hook switched the object back, that nested setActive has already made its own
        // walk, and going on would run hooks for a state that no longer holds.
        if (!life->alive || hierarchyActive_ != becameActive) return; // a hook changed things under us
        Component* component = ref.get();
        if (!component) continue;
        if (becameActive)
            world_->state().activateComponent(*component);
        else
            world_->state().deactivateComponent(*component);
    }
    // Listed only after this object's own component hooks, so children they added or removed are
    // taken into account.
    std::vector<Ref<GameObject>> children;
    for (Transform* child : transform_->children()) children.emplace_back(child->gameObject());
    for (const Ref<GameObject>& ref : children) {
        if (!life->alive || hierarchyActive_ != becameActive) return;
        GameObject* child = ref.get();
        // An earlier hook may have switched this child off or moved it to another parent; then it
        // no longer follows this object.
        if (child && child->activeSelf_ && child->transform_->parent() == transform_)
            child->runActivationHooks(becameActive);
    }
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.gameObject_ = this;
    // The vector owns the component through a pointer, so the reference taken above stays valid
    // when the vector grows. Both the back pointer and the list entry are in place before the
    // world state learns of the component.
    components_.push_back(std::move(component));
    world_->state().componentAttached(added);
    return added;
}

// Puts the object on the world's removal list, whereas destroyImmediate removes it during the
// call, after which the caller's reference must not be used.
void destroy(GameObject& object) { object.world().state().removals.add(object); }

void destroy(GameObject* object) {
    if (object) destroy(*object);
}

void destroy(Component& component) { component.world().state().removals.add(component); }

void destroyImmediate(GameObject& object) { object.world().state().destroyNow(object); }

void destroyImmediate(Component& component) { component.world().state().destroyNow(component); }

void keepAcrossSceneLoads(GameObject& object) {
    // Only roots survive a load: a child leaves its parent (keeping its world pose) rather than keeping
    // the parent's whole scene hierarchy alive.
    if (object.transform().parent()) object.transform().setParent(nullptr, true);
    // Marks this object alone; its children's own flags are left as they were.
    object.keepAcrossLoads_ = true;
}

} // namespace engine
