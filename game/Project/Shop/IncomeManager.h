#pragma once
#include "Project/Shop/UpgradeManager.h"

// The income upgrade: a level kept in the settings store ("Upgrade_Income") that makes every money
// gate pay more. Never hidden.
class IncomeManager : public UpgradeManager {
public:
    static constexpr const char* PLACEMENT_NAME = "Upgrade_Income";

    float IncomeMultiplier() const { return 1.0f + 0.025f * _amount; }
    float IncomeAmount() const { return _amount; }
    void BuyIncome() { BuyUpgrade(); }
    void IncreaseIncome(const std::string& placement) { IncreaseUpgrade(placement); }
    const char* Placement() const override { return PLACEMENT_NAME; }

    // The scene's income manager's multiplier, 1 when there is none.
    static float SceneMultiplier();

    static void describe(engine::Fields<IncomeManager>& f);

protected:
    int LastHiddenLevel() const override { return 0; }
    std::string AmountKey() const override { return PLACEMENT_NAME; }
    std::string PriceKey() const override { return std::string(PLACEMENT_NAME) + "UpPrice"; }
    float Step() const override { return 1.0f; }
};
