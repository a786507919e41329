#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

#include <vector>

class OpeningGate;

// Keeps two barriers alternating for the whole level: each one that finished opening closes again
// 1.5 s later and each one that finished closing opens again, so one lane is free while the other is shut.
class GateOpener : public engine::Component {
public:
    std::vector<engine::Ref<OpeningGate>> openingGates;
    float openDuration = 0.6f;

    void OpenGate(OpeningGate& gate);
    void CloseGate(OpeningGate& gate);

    static void describe(engine::Fields<GateOpener>& f);

protected:
    void onStart() override;

private:
    engine::Routine After(float seconds, engine::Ref<OpeningGate> gate, bool open);
};
