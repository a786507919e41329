#pragma once
#include "BoatScriptable/BoatsScriptableObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

#include <memory>

namespace engine {
class Template;
}

class RunnerProjectile;
class ShootingCamera;
namespace Quirn::Common {
class SFXManager;
}

// The boat's automatic fire during the run: a volley of one, two or three shots from the firing point
// "ShootingPosition" at the boat's interval, with the boat's damage and range, improved by fire gates,
// the shop and ranks.
class RunnerShooter : public engine::Component {
public:
    // The interval never drops below this, however many fire-rate gates are taken.
    static constexpr float kMinimumInterval = 0.14f;

    // What the boat fires now; raised whenever the interval, range or damage changes, and once (with
    // both the same) when the run's fire starts.
    struct FireState {
        float interval = 0;
        float lifetime = 0;
        float damage = 0;
    };
    static inline engine::OwnedEvent<RunnerShooter, const FireState&, const FireState&> fireChangedEvent; // before, after
    // Every volley, with the number of shots in it.
    static inline engine::OwnedEvent<RunnerShooter, int> volleyEvent;

    std::shared_ptr<engine::Template> projectile;
    float shootCooldown = 0.4f;
    // The muzzle flash and the shot sound at the bow (the scene's ShootingCamera flashes too).
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    engine::Ref<engine::AudioSource> shootSound;

    // Written directly by the upgrade panel, the finish strip and the shooting position.
    bool _shoot = false;
    float _lastShootTime = 0.0f;
    float _damage = 1.0f;
    float _projectileLifeTime = 1.0f;
    float _lifeTimeIncrease = 0.0f;
    float _rateIncrease = 0.0f;
    float _damageIncrease = 0.0f;
    bool _doubleShoot = false;
    bool _tripleShoot = false;

    void StartShooting();
    void StartShooting(bool shoot) { _shoot = shoot; }
    void UpdateProjectile(const BoatsScriptableObject::Boat& boat);
    void IncreaseProjectileRate(float increase);
    void IncreaseProjectileLifeTime(float increase);
    void IncreaseProjectileDamage(float increase);
    void DoubleShoot() { _doubleShoot = true; }
    void TripleShoot() { _tripleShoot = true; }

    float FireInterval() const;
    float ProjectileLifeTime() const { return _projectileLifeTime + _lifeTimeIncrease; }
    float ProjectileDamage() const { return _damage + _damageIncrease; }
    FireState CurrentFire() const { return {FireInterval(), ProjectileLifeTime(), ProjectileDamage()}; }

    // The shooter on the boat (the PlayerController's object), if any.
    static RunnerShooter* OfPlayer();

    static void describe(engine::Fields<RunnerShooter>& f);

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    engine::Routine StartShootingSoon();
    void Shoot();
    void Spawn(const glm::vec3& at);
    glm::vec3 FiringPoint();
    // Runs `change`, then tells the listeners what it did to the fire.
    template <class F> void ChangeFire(F&& change);

    engine::Ref<engine::GameObject> _firingPoint;
    engine::Ref<Quirn::Common::SFXManager> _sfxManager;
    engine::Ref<ShootingCamera> _shootingCamera;
};
