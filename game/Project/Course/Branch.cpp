/*
 * On entry, sets the boat's lane width on the player controller and lowers the steering
 * sensitivity on the input manager. Whichever of the two is absent is skipped without affecting
 * the other.
 */
#include "Project/Course/Branch.h"

#include "Runner/Boat/InputManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(Branch, "Branch");

void Branch::describe(engine::Fields<Branch>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("newXBoundary", &Branch::newXBoundary, engine::Range::atLeast(0));
}

void Branch::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    complete = true;
    PlayerController* player = other.getComponentInParent<PlayerController>();
    // A collider with no controller above it still counts: the shared instance stands in.
    if (!player) player = PlayerController::Instance();
    if (player) player->SetMaxXPosition(newXBoundary);
    if (InputManager* input = InputManager::Instance()) input->SetSensitivity(kBranchSensitivity);
}
