#pragma once
// Copies a live object and its children through the components' descriptions: described fields are
// copied, references into the copied hierarchy are moved to the copy's objects, others are kept.
// Undescribed state is not copied; a component whose type is not registered cannot be copied.
#include "engine/content/CopyContext.h"
#include "engine/core/Ref.h"

#include <optional>
#include <vector>

namespace engine {

class Component;
class ComponentType;
class GameObject;
class Transform;
class World;

class ObjectCopier {
public:
    explicit ObjectCopier(World& world) : world_(world) {}

    // The copy of `original` under `parent` (a root when null), with the original's local pose.
    // `active` overrides the original's own flag. Throws ContentError (having removed any part made).
    GameObject& copy(const GameObject& original, Transform* parent, std::optional<bool> active);

private:
    struct ComponentCopy {
        const ComponentType* type;
        const Component* original;
        Component* copy;
    };
    // The original hierarchy as it was when the copy began (the copy may land inside it).
    struct Node {
        const GameObject* object;
        std::vector<Component*> components;
        std::vector<Node> children;
    };
    static Node snapshot(const GameObject& original);
    GameObject& mirror(const Node& node, Transform* parent, std::optional<bool> active);

    World& world_;
    Ref<GameObject> root_;
    CopyContext context_;
    std::vector<ComponentCopy> components_;
};

} // namespace engine
