#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// The losing screen's entrance when the boat sinks: the fail sound and the card popping in.
class LosingUI : public engine::Component {
public:
    engine::Ref<engine::AudioSource> failSound;
    // The card that pops in (empty: nothing moves).
    engine::Ref<engine::GameObject> panel;

    static void describe(engine::Fields<LosingUI>& f);

    void ActivateUI();

protected:
    void onCreate() override;
};
