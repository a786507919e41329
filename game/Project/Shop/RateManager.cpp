/*
 * Passes the fire-rate upgrade on to the player's shooter, but holds back late purchases from the
 * current run.
 */
#include "Project/Shop/RateManager.h"

#include "Project/Shooting/RunnerShooter.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(RateManager, "RateManager");

void RateManager::describe(engine::Fields<RateManager>& f) {
    f.base<UpgradeManager>();
    f.field("rateIncrease", &RateManager::rateIncrease);
    f.method("BuyRate", &RateManager::BuyRate);
}

// The price is already raised here, so the level includes this purchase: with steps of 500,
// reaching level 9 still applies, reaching 10 is only stored.
void RateManager::ApplyPurchase(float step) {
    if (Level() <= kLastLevelForTheRun) UpdateRate(step);
}

void RateManager::UpdateRate(float amount) {
    if (RunnerShooter* shooter = RunnerShooter::OfPlayer()) shooter->IncreaseProjectileRate(amount);
}
