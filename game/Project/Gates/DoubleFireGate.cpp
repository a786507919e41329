/*
 * Gives the double shot to the shooter that enters, or to the player's own when none is found on
 * it, announces the pass and then removes itself.
 */
#include "Project/Gates/DoubleFireGate.h"

#include "Project/Gates/Gate.h"
#include "Project/Shooting/RunnerShooter.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(DoubleFireGate, "DoubleFireGate");

void DoubleFireGate::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    complete = true;
    auto* shooter = other.getComponentInParent<RunnerShooter>();
    if (!shooter) shooter = RunnerShooter::OfPlayer();
    if (shooter) shooter->_doubleShoot = true;
    Gate::AnnouncePassed("double", 2.0f);
    engine::destroy(gameObject());
}
