#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"

class AmmoPack;
class RunnerConveyor;

// Sends its pack flying into the conveyor's current bucket, once: when the pack is full, or when the
// boat touches it with whatever it holds.
class AmmoPackPickup : public Quirn::Common::QuirnOnTrigger {
public:
    // Any pack that left the course, with the rockets it carried.
    static inline engine::OwnedEvent<AmmoPackPickup, int> packPickedEvent;

    engine::Ref<AmmoPack> ammoPack;

    void OnEnter(engine::GameObject& other) override;
    void PickUp();

    static void describe(engine::Fields<AmmoPackPickup>& f);

protected:
    void onCreate() override;

private:
    void FlyTo(engine::GameObject& bucket);
    void Vanish();

    engine::Ref<RunnerConveyor> _conveyor;
};
