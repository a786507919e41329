/*
 * Subscribes to evolutionEvent and writes the new boat's health into the label; until the first
 * event the label keeps the text it already has.
 */
#include "Project/Finish/UIShield.h"

#include "Project/Evolution/EvolutionManager.h"
#include "engine/content/ComponentRegistry.h"

#include <string>

ENGINE_COMPONENT(UIShield, "UIShield");

void UIShield::describe(engine::Fields<UIShield>& f) { f.field("text", &UIShield::text); }

void UIShield::onCreate() { EvolutionManager::evolutionEvent.add(this, &UIShield::ChangeShield); }

void UIShield::ChangeShield(const BoatsScriptableObject::Boat& boat) {
    if (text) text->setText(std::to_string(boat.health));
}
