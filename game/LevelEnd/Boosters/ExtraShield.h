/*
 * Supplies the placement name and reward that make a general booster the shield one, and passes
 * its own show, hide, revive and after-video calls on to the base.
 */
#pragma once
#include "LevelEnd/Boosters/Booster.h"

// Extra shield: the boat's layered shield.
class ExtraShield : public Booster {
public:
    static constexpr const char* PLACEMENT_NAME = "Extra_Shield";

    static void describe(engine::Fields<ExtraShield>& f);

    void ExtraShieldAfterAD(const std::string& placement) { OnRewarded(placement); }
    void EnableExtraShieldButton() { EnableButton(); }
    void DisableExtraShieldButton() { DisableButton(); }
    void EnableExtraShieldReviveButton() { EnableReviveButton(); }

protected:
    std::string_view Placement() const override { return PLACEMENT_NAME; }
    void Reward() override;
};
