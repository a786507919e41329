#pragma once
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "engine/core/Layers.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class Template;
}
class BoatHealth;
class ShootMultiplier;
class SniperController;

// The fight's shot: flies straight from the scope, blasts the voxels of the chunk it meets and hits
// the chunks around it, splashes into the sea when it falls short, and once it is gone (exactly once,
// whichever way it ends) makes the monster answer.
class Projectile : public Quirn::Common::QuirnOnTrigger {
public:
    static constexpr int kChunkLayer = 15;
    static constexpr int kImpactLayer = 6;
    // Multiplier rings: passed through, never stopping the shot.
    static constexpr int kRingLayer = 14;
    static constexpr engine::LayerMask kTargetMask = engine::Layers::bit(kChunkLayer) | engine::Layers::bit(kImpactLayer);
    static constexpr float kSpeed = 200.0f;
    static constexpr float kShakeSeconds = 0.25f;
    static constexpr glm::vec3 kShakeStrength{0.35f, 0.35f, 0.0f};
    // How much larger a powered-up shot looks (its blast grows by the whole factor).
    static constexpr float kPoweredLook = 2.2f;

    // A shot met the monster: the chunks its blast hit (the one it touched included).
    static inline engine::OwnedEvent<Projectile, int> hitEvent;
    // A shot fell into the sea or expired without meeting anything.
    static inline engine::OwnedEvent<Projectile> missEvent;

    float lifetime = 5.0f;
    float aoe = 1.0f;
    float chunkAoe = 0.0f;
    float waterLevel = 0.0f;
    glm::vec3 direction{0.0f};
    std::shared_ptr<engine::Template> impactEffect;
    std::shared_ptr<engine::Template> splashEffect;
    // Shown on the shot while it is powered up (a ring's factor or the extra-power booster).
    std::shared_ptr<engine::Template> poweredEffect;
    engine::Ref<SniperController> sniper;

    static void describe(engine::Fields<Projectile>& f);

    void OnEnter(engine::GameObject& other) override;
    bool Spent() const { return _turnGiven; }
    // Enlarges both blast radii by `factor` and shows the shot's power.
    void PowerUp(float factor);
    // The shot looks powered up (once, however often it is).
    void ShowPower();
    float PowerFactor() const { return _powerFactor; }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void PassRings(const glm::vec3& from, const glm::vec3& way, float reach);
    void Blast(engine::GameObject& chunk, const glm::vec3& at);
    void Splash(const glm::vec3& at);
    void ShowPooledImpact(const glm::vec3& at);
    void Shake();
    bool BoatSunk() const;
    void Spawn(const std::shared_ptr<engine::Template>& effect, const glm::vec3& at);
    engine::Routine Expire();
    engine::Routine AfterContact();
    void GiveTurn();

    bool _turnGiven = false;
    bool _showsPower = false;
    float _powerFactor = 1.0f;
    engine::Ref<BoatHealth> _boatHealth;
};
