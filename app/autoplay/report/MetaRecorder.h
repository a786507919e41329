#pragma once
#include "app/autoplay/report/Recorder.h"

// Ranks and the monster line.
// Figures: rankHeld (index of the rank held at the level's end, −1 for none), rankClaimed (the rank
// claimed in the level, or absent), rankBonuses ({rate, range, power} of the rank held), rankScreen
// ("nothing", "free claim", "progress", "video claim"), progressionShown (true when the line of
// monsters opened the level).
class MetaRecorder : public Recorder {
public:
    MetaRecorder();

private:
    void levelBegan(ReportLevel& level, engine::World& world) override;
    void frameObserved(ReportLevel& level, engine::World& world) override;
};
