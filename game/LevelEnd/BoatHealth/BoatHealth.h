#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class SniperController;

// The boat's hit points and layered shield in the fight. Monster projectiles call TakeHit; at zero
// the boat sinks, the sniper stops and the losing screen opens; a rewarded revive restores half.
class BoatHealth : public engine::Component {
public:
    // A hit the boat survived (not raised for hits of 0 or for the sinking hit).
    static inline engine::OwnedEvent<BoatHealth> takeHitEvent;
    // The boat sank.
    static inline engine::OwnedEvent<BoatHealth> killEvent;
    // Health after every change (hit, revive, new boat type): current (may be below 0), max.
    static inline engine::OwnedEvent<BoatHealth, int, int> healthChangedEvent;

    static void describe(engine::Fields<BoatHealth>& f);

    void TakeHit(int hitPower);
    void SetReferences();
    void StartRevive();
    void Shield();
    void DisableShield();
    void Immune();
    bool IsSinked() const { return _sinked; }
    int CurrentHealth() const { return _boatCurrentHealth; }
    int MaxHealth() const { return _boatMaxHealth; }

private:
    int _boatCurrentHealth = 1;
    int _boatMaxHealth = 1;
    bool _sinked = false;
    bool _immune = false;
};
