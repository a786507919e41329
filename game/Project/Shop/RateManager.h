#pragma once
#include "Project/Shop/UpgradeManager.h"

// The fire-rate upgrade: the runner's fire interval shrinks by the stored amount × 5 seconds. Hidden
// in the first two levels. A purchase during a scene helps that run only up to level 9; the next
// run has all of it.
class RateManager : public UpgradeManager {
public:
    static constexpr const char* PLACEMENT_NAME = "Upgrade_Rate";
    static constexpr float kLastLevelForTheRun = 9.0f;

    float rateIncrease = 0.001f;

    void BuyRate() { BuyUpgrade(); }
    void IncreaseRate(const std::string& placement) { IncreaseUpgrade(placement); }
    const char* Placement() const override { return PLACEMENT_NAME; }

    static void describe(engine::Fields<RateManager>& f);

protected:
    int LastHiddenLevel() const override { return 2; }
    std::string AmountKey() const override { return "RateAmount"; }
    std::string PriceKey() const override { return "RateLevelUpPrice"; }
    float Step() const override { return rateIncrease; }
    void ApplyOnStart(float amount) override { UpdateRate(amount); }
    void ApplyPurchase(float step) override;

private:
    static void UpdateRate(float amount);
};
