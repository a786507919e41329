#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

#include <memory>

namespace engine {
class Template;
}

// A turret on the course: each physics step it looks along its own forward at the "Player" layer and,
// while it sees the boat, fires its projectile from the muzzle once per `cooldown` seconds of game time.
class RunnerEnemyShooter : public engine::Component {
public:
    // Every shot fired, with the turret (the bot and the report watch turrets through it).
    static inline engine::OwnedEvent<RunnerEnemyShooter, RunnerEnemyShooter&> shootEvent;

    engine::Ref<engine::ParticleSystem> shootParticle;
    engine::Ref<engine::Transform> shootPositionTransform;
    std::shared_ptr<engine::Template> runnerEnemyProjectile;
    float cooldown = 1.0f;
    float _lastShootTime = 0.0f;

    static void describe(engine::Fields<RunnerEnemyShooter>& f);

    // Whether the boat stands in the line of sight now.
    bool SeesPlayer() const;

    std::string typeName() const override { return "RunnerEnemyShooter"; }

protected:
    void onPhysicsStep() override;

private:
    void Shoot();
};
