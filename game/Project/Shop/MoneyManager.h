#pragma once
#include "Project/Offers/RewardedOffer.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

// The run money: it starts at the stored start money, gates change it through the trigger relay's
// gateEnterEvent, and every change is broadcast with moneyEvent (the boat evolution, the money bar and
// the money tag listen). The start-money, income, range and rate buttons of the shop derive from it;
// each replaces the three hooks, so only the start-money manager holds run money.
class MoneyManager : public RewardedOffer {
public:
    static constexpr const char* PLACEMENT_NAME = "Upgrade_Price";
    static constexpr const char* kStartMoneyKey = "StartMoney";
    static constexpr float kDefaultStartMoney = 24000.0f;
    static constexpr const char* kPriceKey = "LevelUpPrice";
    static constexpr float kFirstPrice = 5000.0f;
    static constexpr float kPriceStep = 500.0f;
    static constexpr float kStartMoneyStep = 10000.0f;

    // After every purchase or rewarded upgrade of any of the four kinds.
    static inline engine::OwnedEvent<MoneyManager> buyEvent;
    // Every upgrade bought or rewarded: its placement name and the coins paid (0 for a video).
    static inline engine::OwnedEvent<MoneyManager, const std::string&, float> purchaseEvent;
    // The run money after every change.
    using MoneyEvent = engine::OwnedEvent<MoneyManager, float>;
    static inline MoneyEvent moneyEvent;

    void AddMoney(float money);
    // The start-money button: pays with coins, or offers the video when they do not reach.
    void BuyStartMoney();
    void IncreaseMoney(const std::string& placement);
    float CurrentMoney() const { return _currentMoney; }
    float CurrentLevelUpPrice() const { return _currentLevelUpPrice; }
    virtual void Refresh() {}

    static void describe(engine::Fields<MoneyManager>& f);

protected:
    // The creation and start hooks of each kind of manager.
    virtual void Created();
    virtual void Started();

    void onCreate() override { Created(); }
    void OnRewarded(const std::string& placement) override { IncreaseMoney(placement); }
    // Coins of the player (resource 0); false when the level cannot take the payment.
    static bool Pay(float price);
    void onStart() override { Started(); }

    float _currentMoney = 0.0f;
    float _currentLevelUpPrice = 5000.0f;

private:
    void GrantStartMoney();
};
