/*
 * Gives the shared booster logic its placement name and reward for extra power, and forwards the
 * booster's own show, hide and after-video calls to it unchanged.
 */
#pragma once
#include "LevelEnd/Boosters/Booster.h"

#include <memory>

namespace engine {
class Template;
}

// Extra power: bigger blasts for the rest of the level.
class ExtraPower : public Booster {
public:
    static constexpr const char* PLACEMENT_NAME = "Extra_Power";
    // Reward passes both sizes to BoostShots in this order, voxel size first.
    static constexpr float kVoxelAoe = 8.0f;
    static constexpr float kChunkAoe = 5.0f;

    std::shared_ptr<engine::Template> powerUpEffect;
    std::shared_ptr<engine::Template> powerUpParticle;

    static void describe(engine::Fields<ExtraPower>& f);

    void ExtraPowerAfterAD(const std::string& placement) { OnRewarded(placement); }
    void EnableExtraPowerButton() { EnableButton(); }
    void DisableExtraPowerButton() { DisableButton(); }
    void EnableExtraPowerReviveButton() { EnableReviveButton(); }

protected:
    std::string_view Placement() const override { return PLACEMENT_NAME; }
    void Reward() override;
};
