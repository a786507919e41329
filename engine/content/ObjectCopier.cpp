/*
 * Copying runs in three passes: snapshot() lists the hierarchy, mirror() recreates its objects and
 * components while recording each original and its counterpart in the context, and copy() then
 * copies the described fields through that context. The root, context and component list build up
 * in members and are not reset, so use a new copier for each copy.
 */
#include "engine/content/ObjectCopier.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

GameObject& ObjectCopier::copy(const GameObject& original, Transform* parent, std::optional<bool> active) {
    const Node tree = snapshot(original);
    try {
        // Objects and components first, so every reference has its counterpart when fields are copied.
        GameObject& made = mirror(tree, parent, active);
        for (const ComponentCopy& each : components_)
            each.type->description().copyFields(each.type->cast(*each.original), each.type->cast(*each.copy), context_);
        return made;
    } catch (...) {
        // The partial root is destroyed with what hangs under it, then the same exception goes on
        // to the caller. The root is empty if creating the first object threw.
        if (GameObject* partial = root_.get()) destroyImmediate(*partial);
        throw;
    }
}

ObjectCopier::Node ObjectCopier::snapshot(const GameObject& original) {
    Node node{&original, {}, {}};
    // The transform is left out because mirror() sets the new object's own transform by hand.
    // Children already queued for destruction are skipped, along with their subtrees.
    for (Component* component : original.getComponents<Component>())
        if (component != &original.transform()) node.components.push_back(component);
    for (Transform* child : original.transform().children())
        if (!child->gameObject().isDestroyQueued()) node.children.push_back(snapshot(child->gameObject()));
    return node;
}

GameObject& ObjectCopier::mirror(const Node& node, Transform* parent, std::optional<bool> active) {
    const GameObject& original = *node.object;
    GameObject& copy = world_.createObject(original.name());
    // Only the outermost call finds this empty, so it stays on the top object through the
    // recursion.
    if (!root_) root_ = copy;
    // Inactive before anything is attached, like a document object.
    if (!active.value_or(original.activeSelf())) copy.setActive(false);
    if (parent) copy.transform().setParent(parent, false);
    copy.setTag(original.tag());
    copy.setLayer(original.layer());
    const Transform& from = original.transform();
    copy.transform().setLocalPosition(from.localPosition());
    copy.transform().setLocalRotation(from.localRotation());
    copy.transform().setLocalScale(from.localScale());
    context_.map(original, copy);
    context_.map(original.transform(), copy.transform());

    for (Component* component : node.components) {
        const ComponentType* type = ComponentRegistry::typeOf(*component);
        // Thrown midway through the hierarchy; the catch in copy() removes what was made so far.
        if (!type || !type->canCreate())
            throw ContentError("cannot copy '" + original.name() + "': component " + component->typeName() + " is not registered");
        std::unique_ptr<Component> made = type->create();
        // Set before attaching, so the component already has its enabled state when the object
        // receives it.
        made->setEnabled(component->enabled());
        Component& added = copy.addComponent(std::move(made));
        context_.map(*component, added);
        components_.push_back({type, component, &added});
    }
    // The active override applies to the root alone; children pass nullopt and keep their own
    // flags.
    for (const Node& child : node.children) mirror(child, &copy.transform(), std::nullopt);
    return copy;
}

} // namespace engine
