#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "Project/Gates/GateState.h"

// A barrier: lowered it blocks the boat (its collider is solid), raised it lets it through.
class OpeningGate : public engine::Component {
public:
    engine::Event<OpeningGate&> openEvent;
    engine::Event<OpeningGate&> closeEvent;
    GateState gateState = GateState::Idle;
    float openYPosition = 4.0f;
    float closeYPosition = 0.0f;

    void Open(float moveTime);
    void Close(float moveTime);

    static void describe(engine::Fields<OpeningGate>& f);

protected:
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    void SetCollider(bool on);
};
