/*
 * Supplies what is special to the range upgrade: its keys, its step and its effect on the shooter.
 * Payment, storage and the button's state are left to UpgradeManager, which calls the two apply
 * hooks at start and after each grant.
 */
#pragma once
#include "Project/Shop/UpgradeManager.h"

// The range upgrade: runner shots live longer by the stored amount ÷ 100 seconds. Hidden in the
// first level.
class RangeManager : public UpgradeManager {
public:
    static constexpr const char* PLACEMENT_NAME = "Upgrade_Range";

    float rangeIncrease = 0.001f;

    void BuyRange() { BuyUpgrade(); }
    void IncreaseRange(const std::string& placement) { IncreaseUpgrade(placement); }
    const char* Placement() const override { return PLACEMENT_NAME; }

    static void describe(engine::Fields<RangeManager>& f);

protected:
    // The comparison includes this level, so the button first shows when the play counter reaches
    // 2.
    int LastHiddenLevel() const override { return 1; }
    // These keys find the player's saved upgrade; renaming one would make its value fall back to
    // the default.
    std::string AmountKey() const override { return "RangeAmount"; }
    std::string PriceKey() const override { return "RangeLevelUpPrice"; }
    float Step() const override { return rangeIncrease; }
    void ApplyOnStart(float amount) override { UpdateRange(amount); }
    void ApplyPurchase(float step) override { UpdateRange(step); }

private:
    static void UpdateRange(float amount);
};
