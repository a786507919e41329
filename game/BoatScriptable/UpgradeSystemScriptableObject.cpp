/*
 * Exposes the upgrade levels and their three numbers as named fields and registers the list as a
 * config asset.
 */
#include "BoatScriptable/UpgradeSystemScriptableObject.h"

#include "BoatScriptable/ConfigAsset.h"

void UpgradeSystemScriptableObject::UpgradeLevel::describe(engine::Fields<UpgradeLevel>& f) {
    f.field("damageLevelUp", &UpgradeLevel::damageLevelUp);
    f.field("critLevelUp", &UpgradeLevel::critLevelUp);
    f.field("ammoLevelUp", &UpgradeLevel::ammoLevelUp);
}

void UpgradeSystemScriptableObject::describe(engine::Fields<UpgradeSystemScriptableObject>& f) {
    f.field("levels", &UpgradeSystemScriptableObject::levels);
}

// Evaluated for its side effect, the registration of the loader.
static const bool upgradeLevelsRegistered = registerConfigAsset<UpgradeSystemScriptableObject>();
