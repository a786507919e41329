#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// The race icon belongs to the start screen: it comes up half a second into the level and goes away
// when the run starts, so it never stands over the run's display.
class RaceIconEnable : public engine::Component {
public:
    static constexpr float kShowDelay = 0.5f;

    engine::Ref<engine::GameObject> icon;

    void EnableButton();
    void DisableButton();

    static void describe(engine::Fields<RaceIconEnable>& f);

protected:
    void onStart() override;

private:
    engine::Routine ShowSoon();
    bool _runStarted = false;
};
