#pragma once
#include "Project/Shop/MoneyManager.h"

#include <string>

// What the income, range and rate buttons share: a level (the amount, stored under the amount key)
// and its price (stored under the price key), bought with coins or through the upgrade's own video.
// Each kind says its keys, its step and what the amount does to the run.
class UpgradeManager : public MoneyManager {
public:
    engine::Ref<engine::Text> buttonText;

    void BuyUpgrade();
    // The video reward, for this upgrade's placement only.
    void IncreaseUpgrade(const std::string& placement);
    void ChangeInteractable(bool interactable);
    void Refresh() override;
    void Buy() override { BuyUpgrade(); }

    float Amount() const { return _amount; }

    static void describe(engine::Fields<UpgradeManager>& f);

protected:
    // Neither listens to gates nor holds run money.
    void Created() override;
    void Started() override;
    void OnRewarded(const std::string& placement) override { IncreaseUpgrade(placement); }
    bool Interactable() const override { return _interactable; }

    virtual std::string AmountKey() const = 0;
    virtual std::string PriceKey() const = 0;
    virtual float Step() const = 0;
    // The run's share of the upgrade: `amount` is the whole stored amount at the start and one step
    // after each purchase during the scene.
    virtual void ApplyOnStart(float amount) {}
    virtual void ApplyPurchase(float step) {}
    // The level the current price stands for.
    float Level() const;

    float _amount = 0.0f;
    bool _interactable = true;

private:
    void Grant();
    engine::Routine UpdateButtonSoon();
};
