#pragma once
#include "Project/Offers/RewardedOffer.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

// The run money: it starts at the stored start money, gates change it through the trigger relay's
// gateEnterEvent, and every change is broadcast with moneyEvent (the boat evolution, the money bar and
// the money tag listen). It is also the start-money button of the shop; the income, range and rate
// buttons derive from it and replace the three hooks, so only the start-money manager holds run money.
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
    // The same purchase seen from the purse: the placement name, the coins before and after it.
    static inline engine::OwnedEvent<MoneyManager, const std::string&, float, float> coinsSpentEvent;
    // The run money after every change.
    using MoneyEvent = engine::OwnedEvent<MoneyManager, float>;
    static inline MoneyEvent moneyEvent;

    // The widget: the coin variant and the video variant of the price, the level label, the whole
    // button (scaled to zero while hidden), the button and the price text.
    engine::Ref<engine::GameObject> priceButton;
    engine::Ref<engine::GameObject> adButton;
    engine::Ref<engine::Text> buttonLevel;
    engine::Ref<engine::GameObject> buttonParent;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> text;
    int startingLevelUpPrice = 5000;
    float levelUpPriceIncrease = 500.0f;
    bool priceIncreaseAdd = true;
    engine::Ref<engine::ParticleSystem> levelupParticles;

    void AddMoney(float money);
    // The start-money button: pays with coins, or offers the video when they do not reach.
    void BuyStartMoney();
    void IncreaseMoney(const std::string& placement);
    float CurrentMoney() const { return _currentMoney; }
    float CurrentLevelUpPrice() const { return _currentLevelUpPrice; }
    virtual void Refresh() { UpdateButton(); }

    // What the button offers now: hidden in early levels; otherwise the coin price, the video, or the
    // greyed video when neither can be had.
    enum class Offer { Hidden, Coins, Video, Unavailable };
    Offer CurrentOffer() const;
    // The upgrade's placement name, which also names it in purchases.
    virtual const char* Placement() const { return PLACEMENT_NAME; }
    // Taps the button as the player would (buy with coins, or ask for the video).
    virtual void Buy() { BuyStartMoney(); }

    // "Level " and the level a price stands for, counted in steps of 500 from `firstPrice`
    // (fractional levels in general decimal form: 1.5, 1.25).
    static std::string LevelLabel(float price, float firstPrice);

    static void describe(engine::Fields<MoneyManager>& f);

protected:
    // The creation and start hooks of each kind of manager.
    virtual void Created();
    virtual void Started();
    // The last level in which the button is hidden (0: never hidden).
    virtual int LastHiddenLevel() const { return 2; }
    virtual bool Interactable() const { return true; }

    void onCreate() override { Created(); }
    void OnRewarded(const std::string& placement) override { IncreaseMoney(placement); }
    void onStart() override { Started(); }

    // Takes `price` coins (resource 0) and saves them with the upgrade; false when they do not reach.
    bool Pay(float price);
    void HideInEarlyLevels();
    void ListenToPurchases();
    // The button greyed while its state is worked out, showing the price.
    void ShowPrice(engine::Text* priceText);
    // Shows the coin or the video variant and the level label.
    void ShowOffer();
    // After an upgrade is granted: the events, the effect and, when coins were paid, the save.
    void AnnounceLevelUp(float paid);
    // A value under `key` of the settings (a price, the start money, an upgrade's amount): `missing` when
    // absent, and also, with a warning, when no game could have stored it (MoneyCheck); such a value is
    // removed from the store.
    static float StoredMoney(const std::string& key, float missing);
    // Whether the settings store can keep an upgrade; a tap while it cannot is refused, with a warning,
    // before any coin is taken.
    static bool CanKeepUpgrades();
    bool RefusedForTheStore() const;
    engine::Button* FindButton() const;
    static float Coins();

    std::string _levelLabel = "Level 0";

    float _currentMoney = 0.0f;
    float _currentLevelUpPrice = 5000.0f;

private:
    void GrantStartMoney();
    void UpdateButton();
    void Pulse(bool on);

    float _coinsBeforePayment = 0.0f;
    engine::Tween _pulse;
};
