/*
 * Drives barriers in a loop made of their own events: a finished move starts a hold, and the hold
 * ends in the opposite move. The first two entries start in opposite directions, which keeps them
 * alternating. With the default openDuration a full cycle takes 0.6 + 1.5 + 0.6 + 1.5 = 4.2 s.
 */
#include "Project/Gates/GateOpener.h"

#include "Project/Gates/OpeningGate.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(GateOpener, "GateOpener");

namespace {
constexpr float kHoldSeconds = 1.5f;
}

void GateOpener::describe(engine::Fields<GateOpener>& f) {
    f.field("openingGates", &GateOpener::openingGates);
    f.field("openDuration", &GateOpener::openDuration);
}

void GateOpener::onStart() {
    // Subscribing comes before the first moves, so that no finish is missed.
    for (const auto& gate : openingGates) {
        if (!gate) continue;
        gate->openEvent.add(*this, [this](OpeningGate& opened) { CloseGate(opened); });
        gate->closeEvent.add(*this, [this](OpeningGate& closed) { OpenGate(closed); });
    }
    if (openingGates.size() > 0 && openingGates[0]) openingGates[0]->Open(openDuration);
    if (openingGates.size() > 1 && openingGates[1]) openingGates[1]->Close(openDuration);
}

void GateOpener::OpenGate(OpeningGate& gate) { startRoutine(After(kHoldSeconds, gate, true)); }

void GateOpener::CloseGate(OpeningGate& gate) { startRoutine(After(kHoldSeconds, gate, false)); }

// Takes a Ref by value because the barrier may be destroyed during the wait.
engine::Routine GateOpener::After(float seconds, engine::Ref<OpeningGate> gate, bool open) {
    co_await engine::wait::seconds(seconds);
    if (!gate) co_return;
    if (open) gate->Open(openDuration);
    else gate->Close(openDuration);
}
