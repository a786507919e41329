#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::create(std::string name) { return World::current().createObject(std::move(name)); }

GameObject* GameObject::find(std::string_view name) {
    GameObject* found = nullptr;
    World::current().visitObjects(false, [&](const GameObject& object) {
        if (object.name() == name) found = const_cast<GameObject*>(&object);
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
    layer_ = layer;
}

void GameObject::setLayerRecursively(int layer) {
    visitHierarchy(true, [layer](const GameObject& object) {
        const_cast<GameObject&>(object).setLayer(layer);
        return true;
    });
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* at = transform_; at; at = at->parent())
        if (!at->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    const bool isActive = activeInHierarchy();
    if (wasActive != isActive) propagateActivation(isActive);
}

// Called when this object's place in an active hierarchy changed; walks the part of the
// subtree whose own flags follow it.
void GameObject::propagateActivation(bool becameActive) {
    if (destroyQueued_) return;
    const std::vector<Component*> snapshot = [&] {
        std::vector<Component*> list;
        for (const auto& component : components_) list.push_back(component.get());
        return list;
    }();
    const auto life = lifeToken();
    for (Component* component : snapshot) {
        if (!life->alive || activeInHierarchy() != becameActive) return; // a hook changed things under us
        if (becameActive)
            world_->activateComponent(*component);
        else
            world_->deactivateComponent(*component);
    }
    const std::vector<Transform*> children = transform_->children();
    for (Transform* child : children)
        if (child->gameObject().activeSelf_) child->gameObject().propagateActivation(becameActive);
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.gameObject_ = this;
    components_.push_back(std::move(component));
    world_->componentAttached(added);
    return added;
}

void destroy(GameObject& object) { object.world().queueDestroy(object); }

void destroy(GameObject* object) {
    if (object) destroy(*object);
}

void destroy(Component& component) { component.world().queueDestroy(component); }

void destroyImmediate(GameObject& object) { object.world().destroyNow(object); }

void destroyImmediate(Component& component) { component.world().destroyNow(component); }

void keepAcrossSceneLoads(GameObject& object) {
    Transform& root = object.transform().root();
    root.gameObject().keepAcrossLoads_ = true;
}

} // namespace engine
