#pragma once
#include "app/autoplay/report/Recorder.h"

// The runner course: run money, the gates with their values, ammo packs and buckets, the fire and the
// volleys with their hits.
// Columns: runMoney (after its last change), shots (bullets of every volley).
// Figures: gateMoney [amount], gatesPassed [{kind, value}], packsLoaded, packsPicked,
// rocketsPerBucket [rockets], bucketGatesOpened, fireInterval, fireLifetime (the fire after its last
// change), hits; the course's hazards: enemyHits and enemyHitMoney (shells that landed, the money they
// took), mudSeconds (game time in mud), branches [the arms of forks the boat sailed into, in order].
class RunnerRecorder : public Recorder {
public:
    RunnerRecorder();

private:
    void levelBegan(ReportLevel& level, engine::World& world) override;
    void listenToTheGates();
    void listenToTheAmmo();
    void listenToTheFire();
    void listenToTheHazards();

    int shots_ = 0;
    float enemyHitMoney_ = 0;
    float mudSeconds_ = 0;
    double mudSince_ = -1; // game time the boat came into mud, while it is in it
};
