#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"

#include <memory>

namespace engine {
class Template;
}
class Monster;

// The monster's answer to each of the player's shots: a charge-up, then one homing fireball at the
// boat. There is no attack loop: the rhythm follows the shots.
class MonsterAttackAbility : public engine::Component {
public:
    static constexpr float kLaunchSpread = 5.0f; // the launch point wanders this far either way along x

    // A fireball left the monster.
    static inline engine::OwnedEvent<MonsterAttackAbility> attackEvent;

    std::shared_ptr<engine::Template> projectile;
    float shootDelay = 0.6f;
    engine::Ref<engine::ParticleSystem> attackEffectBefore;
    engine::Ref<engine::ParticleSystem> attackEffectAfter;
    engine::Ref<engine::AudioSource> attackSound;
    engine::Ref<Monster> _monster;

    static void describe(engine::Fields<MonsterAttackAbility>& f);

    void StartAttack();
    void StartMonsterAttack();

private:
    engine::Routine Attack();
    bool MonsterStanding() const;
    glm::quat LaunchRotation(const glm::vec3& from) const;

    bool _attack = false;
    float _start = 0.0f;
    float _lastAttack = 0.0f;
    int cooldown = 0;
};
