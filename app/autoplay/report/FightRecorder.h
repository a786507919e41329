#pragma once
#include "app/autoplay/report/Recorder.h"

#include <optional>

// The fight against the monster: chunks broken, its health, the sniper's shots, the boat's health and
// revives, and how the fight ended.
// Columns: chunksBroken.
// Figures: monsterHealthStart, monsterHealthEnd (percent), monster (its object's name), collapses,
// fightShots, fightHits, boatHealthEnd (never below 0), boatHealthMax, revives, and ending: the
// strongest thing that happened — "collapsed" beats "won" (the fight survived), "sunk" while the boat
// lies sunk, "revived" until the fight ends again; ringsHit and ringFactor (multiplier rings shot
// through, the last one's factor), boostersUsed, shieldVoxelsDestroyed and largestDamageNumber;
// monsterHealthBeforeLastShot, at a collapse that a shot of the level brought: the health (percent) the
// monster had when that shot was fired.
class FightRecorder : public Recorder {
public:
    FightRecorder();

private:
    void levelBegan(ReportLevel& level, engine::World& world) override;
    void listenToTheMonster();
    void listenToTheSniper();
    void listenToTheBoat();
    void listenToTheExtras();

    int chunksBroken_ = 0;
    int shieldVoxels_ = 0;
    int largestDamage_ = 0;
    std::optional<float> health_;       // the monster's health as last shown
    std::optional<float> healthAtShot_; // ... when the latest shot was fired
};
