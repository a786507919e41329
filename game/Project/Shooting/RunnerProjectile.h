#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

// One runner shot: flies along its forward axis for its lifetime and reports what it touches on its
// `layers`: gates raise their value, packs load, buckets count the hit. The checks are not exclusive,
// so an object carrying several of those components gets each treatment.
class RunnerProjectile : public Quirn::Common::QuirnOnTrigger {
public:
    // Every contact that did something, with the object hit.
    static inline engine::OwnedEvent<RunnerProjectile, engine::GameObject&> hitEvent;

    float lifetime = 5.0f;
    float damage = 1.0f;
    float speed = 40.0f;
    // The bolt to hide at the moment of impact (the projectile itself lives two frames more).
    engine::Ref<engine::GameObject> model;

    void OnEnter(engine::GameObject& other) override;

    static void describe(engine::Fields<RunnerProjectile>& f);

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    engine::Routine DestroyAfterLifetime();
    engine::Routine Explode();
    engine::Routine DestroyNextFrame();
    void Move(float seconds);

    bool _exploding = false;
};
