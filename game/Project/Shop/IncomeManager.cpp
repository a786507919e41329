/*
 * Connects the income button to the content system and lets other code ask for the scene's income
 * multiplier without holding the manager.
 */
#include "Project/Shop/IncomeManager.h"

#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(IncomeManager, "IncomeManager");

void IncomeManager::describe(engine::Fields<IncomeManager>& f) {
    f.base<UpgradeManager>();
    f.method("BuyIncome", &IncomeManager::BuyIncome);
}

// Searches the scene on each call; an amount of 4 gives 1 + 0.025 × 4 = 1.1.
float IncomeManager::SceneMultiplier() {
    const IncomeManager* income = engine::findObjectOfType<IncomeManager>();
    return income ? income->IncomeMultiplier() : 1.0f;
}
