/*
 * Passes each entry straight to the base trigger, which does the work, and exposes `amount` to
 * content.
 */
#include "Project/Course/Collectible.h"

#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(Collectible, "Collectible");

void Collectible::describe(engine::Fields<Collectible>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("amount", &Collectible::amount);
}

void Collectible::OnEnter(engine::GameObject& other) { QuirnOnTrigger::OnEnter(other); }
