/*
 * Pays out the extra power booster: a particle at the muzzle, an effect at the player, then wider
 * blasts for the sniper's shots. The three are found and checked separately, so a missing one
 * skips only itself.
 */
#include "LevelEnd/Boosters/ExtraPower.h"

#include "LevelEnd/Sniper/SniperController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Math.h"

ENGINE_COMPONENT(ExtraPower, "ExtraPower");

void ExtraPower::describe(engine::Fields<ExtraPower>& f) {
    describeBooster(f);
    f.field("powerUpEffect", &ExtraPower::powerUpEffect);
    f.field("powerUpParticle", &ExtraPower::powerUpParticle);
}

void ExtraPower::Reward() {
    // The particle starts one unit under the muzzle: height 3 becomes 2.
    if (engine::GameObject* muzzle = engine::GameObject::findWithTag("ShootingPosition"); muzzle && powerUpParticle)
        engine::instantiate(powerUpParticle, muzzle->transform().position() - glm::vec3(0, 1, 0), engine::math::identity());
    if (engine::GameObject* player = engine::GameObject::findWithTag("Player"); player && powerUpEffect)
        engine::instantiate(powerUpEffect, player->transform().position(), engine::math::identity());
    if (auto* sniper = engine::findObjectOfType<SniperController>()) sniper->BoostShots(kVoxelAoe, kChunkAoe);
}
