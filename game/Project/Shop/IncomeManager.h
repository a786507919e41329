#pragma once
#include "Project/Shop/MoneyManager.h"

// The income upgrade: a level kept in the settings store ("Upgrade_Income") that makes every gate
// pay more. The shop button that buys it comes with the shop.
class IncomeManager : public MoneyManager {
public:
    static constexpr const char* PLACEMENT_NAME = "Upgrade_Income";

    float IncomeMultiplier() const { return 1.0f + 0.025f * _incomeAmount; }
    float IncomeAmount() const { return _incomeAmount; }

    // The scene's income manager's multiplier, 1 when there is none.
    static float SceneMultiplier();

    static void describe(engine::Fields<IncomeManager>& f) { f.base<MoneyManager>(); }

protected:
    // Neither listens to gates nor holds run money.
    void Created() override;
    void Started() override;

private:
    float _incomeAmount = 0.0f;
};
