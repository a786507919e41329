/*
 * Sends the content-set `speed` to listeners on each 2D entry, after the base trigger's own
 * handling, without checking what entered.
 */
#include "Project/Course/MudAccelarate.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(MudAccelarate, "MudAccelarate");

void MudAccelarate::describe(engine::Fields<MudAccelarate>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("speed", &MudAccelarate::speed);
}

void MudAccelarate::OnEnter2D(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter2D(other);
    engine::log::info("x");
    accelarateEvent.raise(speed);
}
