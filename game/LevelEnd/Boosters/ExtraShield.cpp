/*
 * Gives the extra shield booster its reward: the boat's health is told to shield, or nothing
 * happens without one.
 */
#include "LevelEnd/Boosters/ExtraShield.h"

#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(ExtraShield, "ExtraShield");

void ExtraShield::describe(engine::Fields<ExtraShield>& f) { describeBooster(f); }

void ExtraShield::Reward() {
    if (auto* health = engine::findObjectOfType<BoatHealth>()) health->Shield();
}
