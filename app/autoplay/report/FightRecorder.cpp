/*
 * Builds the fight's figures from game events alone, without sampling frames. The constructor
 * registers the listeners in four groups, and levelBegan clears the totals and the two health
 * values they share. The monster's listener stores the last health, the shot's listener copies it,
 * and the collapse's listener reports that copy. Several listeners write "ending", so the latest
 * writer stands, except that a win does not replace a collapse.
 */
#include "app/autoplay/report/FightRecorder.h"

#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "LevelEnd/BoatHealth/Revive.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Boosters/Booster.h"
#include "LevelEnd/Projectiles/Projectile.h"
#include "LevelEnd/ShotFeedback/ShootFeedback.h"
#include "LevelEnd/ShotFeedback/ShootMultiplier.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "engine/core/GameObject.h"

#include <algorithm>

FightRecorder::FightRecorder() {
    listenToTheMonster();
    listenToTheSniper();
    listenToTheBoat();
    listenToTheExtras();
}

void FightRecorder::listenToTheExtras() {
    record(ShootMultiplier::ringHitEvent, [](ReportLevel& level, float factor, glm::vec3) {
        // Rings are counted but the factor is replaced: factors 2 and then 3 leave ringsHit at 2
        // and ringFactor at 3.
        level.countFigure("ringsHit");
        level.setFigure("ringFactor", factor);
    });
    record(Booster::boosterUsedEvent, [](ReportLevel& level, const std::string&) { level.countFigure("boostersUsed"); });
    record(Chunk::shieldHitStatic, [this](ReportLevel& level, int voxels) {
        // Each event's voxels are added to the level's total, so 5 and then 3 report 8.
        shieldVoxels_ += voxels;
        level.setFigure("shieldVoxelsDestroyed", shieldVoxels_);
    });
    record(ShootFeedback::damageShownEvent, [this](ReportLevel& level, int count) {
        largestDamage_ = std::max(largestDamage_, count);
        level.setFigure("largestDamageNumber", largestDamage_);
    });
}

void FightRecorder::listenToTheMonster() {
    record(Chunk::chunkActivatedStatic,
           [this](ReportLevel& level, glm::vec3, int) { level.set("chunksBroken", ++chunksBroken_); });
    record(Monster::monsterHealthEvent, [this](ReportLevel& level, float percent) {
        health_ = percent;
        // The first health heard in the level is its start, and the monster is looked up only at
        // that moment. If none is found then, the name stays absent for the level, because
        // monsterHealthStart already exists on the next event.
        if (!level.hasFigure("monsterHealthStart")) {
            level.setFigure("monsterHealthStart", percent);
            if (const Monster* monster = engine::findObjectOfType<Monster>())
                level.setFigure("monster", monster->gameObject().name());
        }
        level.setFigure("monsterHealthEnd", percent);
    });
    record(Monster::monsterDestroyedEvent, [this](ReportLevel& level) {
        level.countFigure("collapses");
        // Empty when the level had no shot, or when no health had been heard before the latest
        // one; the figure is then left out.
        if (healthAtShot_) level.setFigure("monsterHealthBeforeLastShot", *healthAtShot_);
        level.setFigure("ending", "collapsed");
    });
}

void FightRecorder::listenToTheSniper() {
    // A turn is one shot: the health the monster had when it was fired is the health the shot started from.
    record(SniperController::shootEvent, [this](ReportLevel& level) {
        level.countFigure("fightShots");
        // A copy is needed because health_ moves on with the damage: fired at 40 and followed by a
        // health of 0, the shot still reports 40 at the collapse.
        healthAtShot_ = health_;
    });
    record(Projectile::hitEvent, [](ReportLevel& level, int) { level.countFigure("fightHits"); });
    record(SniperController::fightOverEvent, [](ReportLevel& level, bool won) {
        // The collapse count doubles as the flag that keeps "collapsed" in place. A lost fight
        // writes nothing here.
        if (won && !level.hasFigure("collapses")) level.setFigure("ending", "won");
    });
}

void FightRecorder::listenToTheBoat() {
    record(BoatHealth::killEvent, [](ReportLevel& level) { level.setFigure("ending", "sunk"); });
    record(BoatHealth::healthChangedEvent, [](ReportLevel& level, int health, int maxHealth) {
        // A health of -3 is reported as 0, while the maximum is passed on as received.
        level.setFigure("boatHealthEnd", std::max(health, 0));
        level.setFigure("boatHealthMax", maxHealth);
    });
    record(Revive::reviveEvent, [](ReportLevel& level) {
        level.countFigure("revives");
        level.setFigure("ending", "revived");
    });
}

void FightRecorder::levelBegan(ReportLevel& level, engine::World&) {
    chunksBroken_ = 0;
    shieldVoxels_ = 0;
    largestDamage_ = 0;
    health_.reset();
    healthAtShot_.reset();
    level.set("chunksBroken", chunksBroken_);
}
