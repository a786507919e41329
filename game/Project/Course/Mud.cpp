/*
 * Slows the boat while it touches the mud and tracks two things: whether a boat is inside, and
 * which boat was frozen. OnStay sets the slow-down, and OnExit or onDisable undoes it. Content can
 * push, freeze or free the boat in between, and LetGo is the common end of a freeze.
 */
#include "Project/Course/Mud.h"

#include "Project/Course/MudExit.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"

ENGINE_COMPONENT(Mud, "Mud");

void Mud::describe(engine::Fields<Mud>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("mudBar", &Mud::mudBar);
    f.field("exits", &Mud::exits);
    f.field("isInside", &Mud::isInside);
    f.method("Push", &Mud::Push);
    f.method("StartMud", &Mud::StartMud);
    f.method("ExitMud", &Mud::ExitMud);
}

// Mud announces nothing on entry: the slow-down starts with the first step inside.
void Mud::OnEnter(engine::GameObject&) {}

void Mud::OnStay(engine::GameObject& other) {
    QuirnOnTrigger::OnStay(other);
    auto* player = other.getComponentInParent<PlayerController>();
    if (!player) return;
    player->slowDown = true;
    _player = player;
    // OnStay repeats while contact lasts; the flag keeps the announcement to the first step.
    if (!isInside) {
        isInside = true;
        insideEvent.raise(true);
    }
}

void Mud::OnExit(engine::GameObject& other) {
    QuirnOnTrigger::OnExit(other);
    auto* player = other.getComponentInParent<PlayerController>();
    if (!player) return;
    player->slowDown = false;
    if (isInside) {
        isInside = false;
        insideEvent.raise(false);
    }
    LetGo();
}

// Prefers the boat last seen inside, so a push still finds one before any contact.
PlayerController* Mud::Player() const { return _player ? _player.get() : PlayerController::Instance(); }

void Mud::Push(float speed) {
    PlayerController* player = Player();
    if (!player) return;
    // Zero or a negative speed freezes instead of pushing backwards.
    if (speed > 0.0f) player->Push(speed);
    else player->FreezeBoth();
}

void Mud::StartMud(engine::Ref<engine::GameObject> other) {
    if (!other) return;
    if (auto* player = other->getComponentInParent<PlayerController>()) startRoutine(FreezeSoon(player));
}

engine::Routine Mud::FreezeSoon(engine::Ref<PlayerController> player) {
    // The boat may leave or be destroyed during this quarter second, hence the check after it.
    co_await engine::wait::seconds(0.25);
    // A boat already out of the mud would have nothing left to free it.
    if (!player || !isInside) co_return;
    player->Freeze();
    _frozen = player;
}

void Mud::ExitMud() {
    // The frozen boat comes first, as `_player` may by now be another one.
    if (PlayerController* player = _frozen ? _frozen.get() : Player()) player->UnFreeze();
    LetGo();
}

// Harmless to call twice: clearing `_frozen` makes later calls do nothing.
void Mud::LetGo() {
    if (!_frozen) return;
    _frozen->UnFreezeController();
    _frozen = nullptr;
}

void Mud::onDisable() {
    if (_player) _player->slowDown = false;
    // No exit is counted on here, so a listener timing the mud gets its closing false from this
    // line.
    if (isInside) insideEvent.raise(false);
    isInside = false;
    LetGo();
}
