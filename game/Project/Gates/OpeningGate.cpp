/*
 * Moves a barrier between two heights and reports each finished move through an event. The
 * gateState value changes only when a move ends, so the next request should wait for the event, as
 * GateOpener does.
 */
#include "Project/Gates/OpeningGate.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(OpeningGate, "OpeningGate");

void OpeningGate::describe(engine::Fields<OpeningGate>& f) {
    f.field("gateState", &OpeningGate::gateState);
    f.field("openYPosition", &OpeningGate::openYPosition);
    f.field("closeYPosition", &OpeningGate::closeYPosition);
    f.method("Open", &OpeningGate::Open);
    f.method("Close", &OpeningGate::Close);
}

void OpeningGate::SetCollider(bool on) {
    if (auto* box = gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(on);
}

void OpeningGate::Open(float moveTime) {
    // An open barrier ignores the call and raises no event. Idle is accepted here and in Close, so
    // the first move may go either way.
    if (gateState != GateState::Idle && gateState != GateState::Closed) return;
    // Switched off before the move, so the boat can pass while the barrier is still rising.
    SetCollider(false);
    engine::Ref<OpeningGate> self = this;
    engine::tween::moveY(transform(), openYPosition, moveTime).onComplete([self] {
        if (!self) return;
        self->gateState = GateState::Open;
        self->openEvent.raise(*self);
    });
}

void OpeningGate::Close(float moveTime) {
    if (gateState != GateState::Idle && gateState != GateState::Open) return;
    engine::Ref<OpeningGate> self = this;
    engine::tween::moveY(transform(), closeYPosition, moveTime).onComplete([self] {
        if (!self) return;
        self->gateState = GateState::Closed;
        self->closeEvent.raise(*self);
        // Solid again only once it is fully down, and after the listeners of closeEvent have run.
        self->SetCollider(true);
    });
}

void OpeningGate::onCollisionEnter(const engine::Collision& collision) {
    if (gateState == GateState::Open && collision.gameObject && collision.gameObject->layer() == 8)
        engine::destroy(gameObject());
}
