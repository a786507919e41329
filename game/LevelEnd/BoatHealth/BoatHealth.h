#pragma once
#include "BoatScriptable/BoatsScriptableObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

class SniperController;

// The boat's hit points and layered shield in the fight. Monster projectiles call TakeHit; at zero
// the boat sinks, the sniper stops and the losing screen opens; a rewarded revive restores half.
class BoatHealth : public engine::Component {
public:
    static constexpr float kBarSeconds = 0.55f;

    // A hit the boat survived (not raised for hits of 0 or for the sinking hit).
    static inline engine::OwnedEvent<BoatHealth> takeHitEvent;
    // The boat sank.
    static inline engine::OwnedEvent<BoatHealth> killEvent;
    // Health after every change (hit, revive, new boat type): current (may be below 0), max.
    static inline engine::OwnedEvent<BoatHealth, int, int> healthChangedEvent;
    // A revive brought the boat back (health restored, the fight goes on).
    static inline engine::OwnedEvent<BoatHealth> revivedEvent;

    engine::Ref<engine::ParticleSystem> takeHitParticle;
    engine::Ref<engine::ParticleSystem> smokeParticle;
    engine::Ref<engine::ParticleSystem> reviveParticle;
    engine::Ref<engine::GameObject> instParticle;
    engine::Ref<engine::AudioSource> hitSound;
    engine::Ref<engine::AudioSource> sinkSound;
    // HUD, found once the sniper phase starts (SetReferences) unless the scene gives them.
    engine::Ref<engine::Image> shieldFill;
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::GameObject> shieldBaseImage;

    static void describe(engine::Fields<BoatHealth>& f);

    void TakeHit(int hitPower);
    void SetReferences();
    void SetHealth(const BoatsScriptableObject::Boat& boat);
    void StartRevive();
    void Shield();
    void DisableShield();
    void Immune();
    void StartKill();
    bool IsSinked() const { return _sinked; }
    bool IsImmune() const { return _immune; }
    bool ShieldOn() const { return shield; }
    int ShieldHitCount() const { return _shieldHitCount; }
    int CurrentHealth() const { return _boatCurrentHealth; }
    int MaxHealth() const { return _boatMaxHealth; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    engine::Routine Kill();
    engine::Routine ShowShields();
    void ShowHealth();
    void ShowShieldBase(bool shown);
    SniperController* Sniper();

    int _boatCurrentHealth = 1;
    int _boatMaxHealth = 1;
    bool _sinked = false;
    bool _immune = false;
    bool shield = false;
    int _shieldHitCount = 0;
    std::vector<engine::Ref<engine::GameObject>> _shields;
    engine::Ref<SniperController> sniper;
    engine::Tween _barTween;
};
