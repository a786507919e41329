#include "Project/Shop/MoneyManager.h"

#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"
#include "engine/core/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>
#include <cctype>

ENGINE_COMPONENT(MoneyManager, "MoneyManager");

void MoneyManager::describe(engine::Fields<MoneyManager>& f) {
    f.method("Refresh", &MoneyManager::Refresh);
    f.method("BuyStartMoney", &MoneyManager::BuyStartMoney);
}

void MoneyManager::Created() {
    buyEvent.add(*this, [this] { Refresh(); });
    Quirn::Common::QuirnOnTrigger::gateEnterEvent.add(this, &MoneyManager::AddMoney);
}

void MoneyManager::Started() {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    _currentLevelUpPrice = settings.getFloat(kPriceKey, kFirstPrice);
    _currentMoney = settings.hasKey(kStartMoneyKey) ? settings.getFloat(kStartMoneyKey) : kDefaultStartMoney;
    moneyEvent.raise(_currentMoney);
}

void MoneyManager::AddMoney(float money) {
    _currentMoney = std::max(0.0f, _currentMoney + money);
    moneyEvent.raise(_currentMoney);
}

bool MoneyManager::Pay(float price) {
    Quirn::Common::GameManager& game = *Quirn::Common::GameManager::Instance();
    if (!game.levelManager || !game.resources || game.resources->empty() || !game.resources->front()) return false;
    const float coins = game.resources->front()->totalAmount;
    if (coins < price) return false;
    game.levelManager->SetResource(0, coins - price);
    return true;
}

void MoneyManager::BuyStartMoney() {
    const float price = _currentLevelUpPrice;
    if (!Pay(price)) {
        ShowVideo(PLACEMENT_NAME);
        return;
    }
    GrantStartMoney();
    // The coins and the upgrade are kept together: a level left later (or never) cannot undo one
    // without the other.
    Quirn::Common::GameManager::Instance()->SaveGame();
    purchaseEvent.raise(PLACEMENT_NAME, price);
}

void MoneyManager::IncreaseMoney(const std::string& placement) {
    const std::string expected = PLACEMENT_NAME;
    if (!std::ranges::equal(placement, expected, [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
        return;
    GrantStartMoney();
    purchaseEvent.raise(PLACEMENT_NAME, 0.0f);
}

void MoneyManager::GrantStartMoney() {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    // The stored start money grows by the step alone: what gates paid in this run is not carried
    // into the next one.
    const float stored = settings.hasKey(kStartMoneyKey) ? settings.getFloat(kStartMoneyKey) : kDefaultStartMoney;
    _currentMoney += kStartMoneyStep;
    _currentLevelUpPrice += kPriceStep;
    settings.setFloat(kStartMoneyKey, stored + kStartMoneyStep);
    settings.setFloat(kPriceKey, _currentLevelUpPrice);
    moneyEvent.raise(_currentMoney);
    buyEvent.raise();
}
