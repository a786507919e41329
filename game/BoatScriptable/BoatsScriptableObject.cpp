/*
 * Maps the boat table's JSON fields to members, attaches limits to some of them, and registers the
 * table as a config asset.
 */
#include "BoatScriptable/BoatsScriptableObject.h"

#include "BoatScriptable/ConfigAsset.h"
#include "engine/content/Template.h"
#include "engine/render/Sprite.h"

void BoatsScriptableObject::Boat::describe(engine::Fields<Boat>& f) {
    f.field("levelEndShootCoolDown", &Boat::levelEndShootCoolDown, engine::Range::atLeast(0));
    // Health must be strictly positive, while the two cooldowns and the projectile life time may
    // be exactly 0.
    f.field("health", &Boat::health, engine::Range::above(0));
    f.field("power", &Boat::power);
    f.field("minMoney", &Boat::minMoney);
    f.field("maxMoney", &Boat::maxMoney);
    f.field("boat", &Boat::boat);
    f.field("tagOffset", &Boat::tagOffset);
    f.field("mass", &Boat::mass, engine::Range{0.001, 1e6});
    f.field("cameraOffset", &Boat::cameraOffset);
    f.field("canonAOE", &Boat::canonAOE);
    f.field("chunkAOE", &Boat::chunkAOE);
    f.field("projectile", &Boat::projectile);
    f.field("sprite", &Boat::sprite);
    f.field("boatSprite", &Boat::boatSprite);
    f.field("boatName", &Boat::boatName);
    f.field("runnerShootingCooldown", &Boat::runnerShootingCooldown, engine::Range::atLeast(0));
    f.field("runnerShootingDamage", &Boat::runnerShootingDamage);
    f.field("runnerProjectileLifeTime", &Boat::runnerProjectileLifeTime, engine::Range::atLeast(0));
    // A range sees one field at a time, so comparing two members needs the whole record. Equal
    // bounds pass: 50 and 50 is accepted, 50 and 40 is not.
    f.check("maxMoney", "must not be below minMoney", [](const Boat& boat) { return boat.maxMoney >= boat.minMoney; });
}

void BoatsScriptableObject::describe(engine::Fields<BoatsScriptableObject>& f) {
    f.field("boats", &BoatsScriptableObject::boats, engine::Count{1});
}

// Initialising this constant is what registers the loader.
static const bool boatTableRegistered = registerConfigAsset<BoatsScriptableObject>();
