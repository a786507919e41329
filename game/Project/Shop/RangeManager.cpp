/*
 * Passes the range upgrade on to the shooter on the player's boat, as extra projectile lifetime.
 */
#include "Project/Shop/RangeManager.h"

#include "Project/Shooting/RunnerShooter.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(RangeManager, "RangeManager");

void RangeManager::describe(engine::Fields<RangeManager>& f) {
    f.base<UpgradeManager>();
    f.field("rangeIncrease", &RangeManager::rangeIncrease);
    f.method("BuyRange", &RangeManager::BuyRange);
}

// With no shooter on the player nothing is applied, but the stored amount remains for a later
// start.
void RangeManager::UpdateRange(float amount) {
    if (RunnerShooter* shooter = RunnerShooter::OfPlayer()) shooter->IncreaseProjectileLifeTime(amount);
}
