/*
 * Confines the boat to one arm of a fork: the entry finds the controller, hands it the two limits,
 * then announces the arm. With no controller there is no announcement either.
 */
#include "Project/Course/BranchSection.h"

#include "Runner/Boat/PlayerController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(BranchSection, "BranchSection");

void BranchSection::describe(engine::Fields<BranchSection>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("minX", &BranchSection::minX);
    f.field("maxX", &BranchSection::maxX);
}

void BranchSection::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    complete = true;
    PlayerController* player = other.getComponentInParent<PlayerController>();
    if (!player) player = PlayerController::Instance();
    if (!player) return;
    // Only a warning: a reversed pair still goes to EnterBranch as given.
    if (minX > maxX) engine::log::warn("BranchSection '{}': minX {} is past maxX {}", gameObject().name(), minX, maxX);
    player->EnterBranch(minX, maxX);
    sectionEnteredEvent.raise(*this);
}
