/*
 * Passes each entry straight to the base trigger and lets content link the exit to its mud.
 */
#include "Project/Course/MudExit.h"

#include "Project/Course/Mud.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(MudExit, "MudExit");

void MudExit::describe(engine::Fields<MudExit>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("mud", &MudExit::mud);
}

void MudExit::OnEnter(engine::GameObject& other) { QuirnOnTrigger::OnEnter(other); }
