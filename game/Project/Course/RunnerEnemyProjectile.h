#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

// An enemy shot: flies along its forward by `speed` a second for `lifetime` seconds; when it reaches
// the boat it announces `damage` (a money value, below zero) like a gate and bursts.
class RunnerEnemyProjectile : public Quirn::Common::QuirnOnTrigger {
public:
    // Each hit on the boat, with the money it cost.
    static inline engine::OwnedEvent<RunnerEnemyProjectile, float> hitEvent;

    float lifetime = 5.0f;
    float damage = -1000.0f;
    float speed = 20.0f;
    // The shell to hide at the moment of impact (the shot itself lives two frames more).
    engine::Ref<engine::GameObject> model;

    void OnEnter(engine::GameObject& other) override;

    static void describe(engine::Fields<RunnerEnemyProjectile>& f);

    std::string typeName() const override { return "RunnerEnemyProjectile"; }

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    void Move(float seconds);
    void PlayHitFeedback();
    engine::Routine Explode();
    engine::Routine DestroyAfterLifetime();
};
