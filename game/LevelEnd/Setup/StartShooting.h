#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "engine/core/Routine.h"

class SniperController;

// The shooting position at the end of the course: the boat entering it removes the course, stops
// the runner's fire and, a second later, hands the boat over to the sniper. A level whose monster
// is missing or has nothing left to hit skips the fight there.
class StartShooting : public Quirn::Common::QuirnOnTrigger {
public:
    static inline engine::OwnedEvent<StartShooting> startShootingEvent;

    // The level's sniper; the first one in the scene when not set.
    engine::Ref<SniperController> shooting;
    // The visible marker of the position (another object: the hand-over runs on this one).
    engine::Ref<engine::GameObject> model;

    static void describe(engine::Fields<StartShooting>& f);

    void OnEnter(engine::GameObject& other) override;

    // How long the hand-over waits for a monster still being built.
    static constexpr double kBuildWait = 10.0;

private:
    engine::Routine Shooting();
    engine::Routine SkipAnEmptyFight(SniperController& sniper);
};
