/*
 * Plays the fail sound and pops the losing card in when BoatHealth raises killEvent; ActivateUI is
 * also bound by name.
 */
#include "LevelEnd/BoatHealth/LosingUI.h"

#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(LosingUI, "LosingUI");

void LosingUI::describe(engine::Fields<LosingUI>& f) {
    f.field("failSound", &LosingUI::failSound);
    f.field("panel", &LosingUI::panel);
    f.method("ActivateUI", &LosingUI::ActivateUI);
}

void LosingUI::onCreate() { BoatHealth::killEvent.add(this, &LosingUI::ActivateUI); }

void LosingUI::ActivateUI() {
    if (failSound) failSound->play();
    if (!panel) return;
    engine::Transform& card = panel->transform();
    // Ends a pop still running from an earlier call, which would otherwise fight the reset to 0.6
    // scale.
    engine::tween::killTweensOf(card);
    card.setLocalScale(glm::vec3(0.6f));
    engine::tween::scale(card, glm::vec3(1.0f), 0.35f).ease(engine::Ease::OutBack);
}
