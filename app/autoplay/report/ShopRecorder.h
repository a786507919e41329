#pragma once
#include "app/autoplay/report/Recorder.h"

// The coins: what the level earned, the balance, the credits announced, and what was bought.
// Columns: coins (the balance's change over the level: credits minus spending), coinsTotal (the
// balance when the level ended), coinsCredited (the sum of coin credits during the level).
// Figures: purchases [{kind, price}], coinsSpent [{kind, before, after}].
class ShopRecorder : public Recorder {
public:
    ShopRecorder();

private:
    void levelBegan(ReportLevel& level, engine::World& world) override;
    void levelEnded(ReportLevel& level, bool sceneLeft) override;
    static float coinBalance();

    float balanceAtStart_ = 0;
    float credited_ = 0;
};
