/*
 * Turns physics contacts into calls of virtual operations. Each callback looks up the layer of the
 * other object, drops the contact if the layer is not listed, and for entries, 2D exits and
 * collisions also if complete is set. What passes goes to the matching On method, which a subclass
 * may override to replace the content event.
 */
#include "Quirn/Contacts/QuirnOnTrigger.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision.h"

#include <algorithm>

namespace Quirn::Common {

void QuirnOnTrigger::describe(engine::Fields<QuirnOnTrigger>& f) {
    f.field("onEnterEffect", &QuirnOnTrigger::onEnterEffect);
    // The entries are layer numbers from 0 to 31, not bit masks.
    f.field("layers", &QuirnOnTrigger::layers, engine::Range{0, 31});
    f.field("enterEvent", &QuirnOnTrigger::enterEvent);
    f.field("exitEvent", &QuirnOnTrigger::exitEvent);
    f.field("complete", &QuirnOnTrigger::complete);
}

// An empty list accepts no layer, so such a trigger never reacts.
bool QuirnOnTrigger::AcceptsLayer(int layer) const { return std::ranges::find(layers, layer) != layers.end(); }

void QuirnOnTrigger::OnEnter(engine::GameObject&) { enterEvent.invoke(); }

void QuirnOnTrigger::OnEnter2D(engine::GameObject&) { enterEvent.invoke(); }

void QuirnOnTrigger::OnExit2D(engine::GameObject&) { enterEvent.invoke(); }

void QuirnOnTrigger::OnEnterCollision(const engine::Collision&) { enterEvent.invoke(); }

void QuirnOnTrigger::OnExit(engine::GameObject&) { exitEvent.invoke(); }

// Does nothing by default and raises no event; it is there for subclasses to override.
void QuirnOnTrigger::OnStay(engine::GameObject&) {}

void QuirnOnTrigger::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (AcceptsLayer(object.layer()) && !complete) OnEnter(object);
}

void QuirnOnTrigger::onTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& object = other.gameObject();
    if (AcceptsLayer(object.layer()) && !complete) OnEnter2D(object);
}

void QuirnOnTrigger::onTriggerExit2D(engine::Collider2D& other) {
    engine::GameObject& object = other.gameObject();
    if (AcceptsLayer(object.layer()) && !complete) OnExit2D(object);
}

void QuirnOnTrigger::onCollisionEnter(const engine::Collision& collision) {
    // A collision can arrive without an object, and then there is no layer to test.
    if (!collision.gameObject) return;
    if (AcceptsLayer(collision.gameObject->layer()) && !complete) OnEnterCollision(collision);
}

void QuirnOnTrigger::onTriggerExit(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (AcceptsLayer(object.layer())) OnExit(object);
}

void QuirnOnTrigger::onTriggerStay(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (AcceptsLayer(object.layer())) OnStay(object);
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::QuirnOnTrigger, "QuirnOnTrigger");
