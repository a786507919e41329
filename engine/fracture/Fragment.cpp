#include "engine/fracture/Fragment.h"

#include "engine/core/GameObject.h"
#include "engine/fracture/FractureRoot.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/geometry/MeshFilter.h"

#include <algorithm>

namespace engine {

void Fragment::onEnable() {
    present_ = true;
    if (FractureRoot* owner = root_.get()) owner->fragmentChanged(*this);
}

void Fragment::onDisable() {
    present_ = false;
    if (FractureRoot* owner = root_.get()) owner->fragmentChanged(*this);
}

void Fragment::setAnchored(bool anchored) {
    anchored_ = anchored;
    if (FractureRoot* owner = root_.get()) owner->fragmentChanged(*this);
}

void Fragment::activate() {
    if (activated_) return;
    activated_ = true;
    ++activations_;
    giveBody();
    FractureRoot* owner = root_.get();
    if (owner) owner->fragmentChanged(*this);
    const auto life = lifeToken();
    activation.raise();
    if (owner && life->alive && root_) owner->fragmentActivated.raise(*this);
}

void Fragment::giveBody() {
    GameObject& object = gameObject();
    // The game's own collider on a piece may be a trigger; a freed piece needs a solid one to land.
    const auto colliders = object.getComponents<Collider>();
    const bool solid = std::any_of(colliders.begin(), colliders.end(), [](const Collider* c) { return !c->isTrigger(); });
    if (!solid) {
        // The hull the piece already has as a trigger serves as its solid shape too (it may come from
        // far fewer points than the drawn mesh); else the drawn mesh's hull.
        std::shared_ptr<Mesh> shape;
        for (const MeshCollider* hull : object.getComponents<MeshCollider>())
            if (hull->convex() && hull->effectiveMesh()) shape = hull->effectiveMesh();
        if (!shape)
            if (const MeshFilter* filter = object.getComponent<MeshFilter>()) shape = filter->mesh();
        if (shape) object.addComponent<MeshCollider>(shape, true);
    }
    Rigidbody* body = object.getComponent<Rigidbody>();
    if (!body) body = &object.addComponent<Rigidbody>();
    body->setMass(mass_);
    body->setKinematic(false);
    body->wakeUp();
}

void Fragment::onCollisionEnter(const Collision& collision) {
    FractureRoot* owner = root_.get();
    if (activated_ || !owner || !owner->activateByImpact) return;
    const Rigidbody* other = collision.rigidbody;
    if (!other || other->isKinematic()) return;
    // Pieces of the same whole knock into each other as they fall: that is not an impact.
    if (const Fragment* piece = other->gameObject().getComponent<Fragment>(); piece && piece->root() == owner) return;
    if (glm::length(collision.relativeVelocity) >= owner->impactThreshold) activate();
}

} // namespace engine
