#pragma once
#include "app/autoplay/report/Recorder.h"

// The runner course: run money, the gates with their values, ammo packs and buckets, the fire and the
// volleys with their hits.
// Columns: runMoney (after its last change), shots (bullets of every volley).
// Figures: gateMoney [amount], gatesPassed [{kind, value}], packsLoaded, packsPicked,
// rocketsPerBucket [rockets], bucketGatesOpened, fireInterval, fireLifetime (the fire after its last
// change), hits.
class RunnerRecorder : public Recorder {
public:
    RunnerRecorder();

private:
    void levelBegan(ReportLevel& level, engine::World& world) override;
    void listenToTheGates();
    void listenToTheAmmo();
    void listenToTheFire();

    int shots_ = 0;
};
