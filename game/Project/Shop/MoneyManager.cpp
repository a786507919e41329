#include "Project/Shop/MoneyManager.h"

#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>

ENGINE_COMPONENT(MoneyManager, "MoneyManager");

void MoneyManager::describe(engine::Fields<MoneyManager>& f) { f.method("Refresh", &MoneyManager::Refresh); }

void MoneyManager::Created() {
    buyEvent.add(*this, [this] { Refresh(); });
    Quirn::Common::QuirnOnTrigger::gateEnterEvent.add(this, &MoneyManager::AddMoney);
}

void MoneyManager::Started() {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    _currentLevelUpPrice = settings.getFloat("LevelUpPrice", 5000.0f);
    _currentMoney = settings.hasKey(kStartMoneyKey) ? settings.getFloat(kStartMoneyKey) : kDefaultStartMoney;
    moneyEvent.raise(_currentMoney);
}

void MoneyManager::AddMoney(float money) {
    _currentMoney = std::max(0.0f, _currentMoney + money);
    moneyEvent.raise(_currentMoney);
}
