/*
 * Exposes the weapon list and the fields of each weapon by name, so a config document can fill
 * them, and registers the asset type.
 */
#include "BoatScriptable/WeaponScriptableObject.h"

#include "BoatScriptable/ConfigAsset.h"
#include "engine/content/Template.h"

void WeaponScriptableObject::Weapon::describe(engine::Fields<Weapon>& f) {
    f.field("model", &Weapon::model);
    f.field("chunkMultiplier", &Weapon::chunkMultiplier);
    f.field("voxelMultiplier", &Weapon::voxelMultiplier);
    f.field("criticalChance", &Weapon::criticalChance);
    f.field("trailColor", &Weapon::trailColor);
}

void WeaponScriptableObject::describe(engine::Fields<WeaponScriptableObject>& f) {
    f.field("weapons", &WeaponScriptableObject::weapons);
}

// Registers during static initialisation, so no explicit setup call is needed.
static const bool weaponsRegistered = registerConfigAsset<WeaponScriptableObject>();
