#pragma once
#include "Project/Gates/Gate.h"

class UpgradeBoatUISwitch;

// The boat-upgrade gate: pays the money the next boat still needs. A free one pays at once; the
// others open the rewarded-video panel, which freezes the boat until it closes.
class UpgradeGate : public Gate {
public:
    bool free = false;
    engine::Ref<UpgradeBoatUISwitch> upgradeGateUI;

    void Bump(float) override {}
    void OnEnter(engine::GameObject& other) override;
    std::string Kind() const override { return "upgrade"; }
    void UpgradeBoat();
    // What the next boat still costs, as the boat evolution counts it (0 without one, or at the
    // last boat).
    float NextBoatMoney() const;

    static void describe(engine::Fields<UpgradeGate>& f);

protected:
    void onStart() override;
    std::string ValueText() const override { return free ? "UPGRADE" : "UPGRADE?"; }
};
