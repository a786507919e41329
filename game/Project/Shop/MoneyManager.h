#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

// The run money: it starts at the stored start money, gates change it through the trigger relay's
// gateEnterEvent, and every change is broadcast with moneyEvent (the boat evolution, the money bar and
// the money tag listen). The start-money, income, range and rate buttons of the shop derive from it;
// each replaces the three hooks, so only the start-money manager holds run money.
class MoneyManager : public engine::Component {
public:
    static constexpr const char* PLACEMENT_NAME = "Upgrade_Price";
    static constexpr const char* kStartMoneyKey = "StartMoney";
    static constexpr float kDefaultStartMoney = 24000.0f;

    // After every purchase or rewarded upgrade of any of the four kinds.
    static inline engine::OwnedEvent<MoneyManager> buyEvent;
    // The run money after every change.
    using MoneyEvent = engine::OwnedEvent<MoneyManager, float>;
    static inline MoneyEvent moneyEvent;

    void AddMoney(float money);
    float CurrentMoney() const { return _currentMoney; }
    float CurrentLevelUpPrice() const { return _currentLevelUpPrice; }
    virtual void Refresh() {}

    static void describe(engine::Fields<MoneyManager>& f);

protected:
    // The creation and start hooks of each kind of manager.
    virtual void Created();
    virtual void Started();

    void onCreate() override { Created(); }
    void onStart() override { Started(); }

    float _currentMoney = 0.0f;
    float _currentLevelUpPrice = 5000.0f;
};
