#include "Project/Shop/IncomeManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"

ENGINE_COMPONENT(IncomeManager, "IncomeManager");

void IncomeManager::Created() {
    buyEvent.add(*this, [this] { Refresh(); });
}

void IncomeManager::Started() { _incomeAmount = engine::SettingsStore::instance().getFloat(PLACEMENT_NAME, 0.0f); }

float IncomeManager::SceneMultiplier() {
    const IncomeManager* income = engine::findObjectOfType<IncomeManager>();
    return income ? income->IncomeMultiplier() : 1.0f;
}
