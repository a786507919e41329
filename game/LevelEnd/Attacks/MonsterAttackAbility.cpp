/*
 * Plays out one monster attack as a timed routine: a warm-up effect, a delay, then a projectile
 * launched towards the object tagged "Player". StartAttack and StartMonsterAttack both start that
 * same routine, and StartAttack also looks up the monster if none is set. Whether the monster
 * still stands is checked before the warm-up and again before the launch.
 */
#include "LevelEnd/Attacks/MonsterAttackAbility.h"

#include "LevelEnd/Monster/Monster.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(MonsterAttackAbility, "MonsterAttackAbility");

void MonsterAttackAbility::describe(engine::Fields<MonsterAttackAbility>& f) {
    f.field("projectile", &MonsterAttackAbility::projectile);
    f.field("shootDelay", &MonsterAttackAbility::shootDelay, engine::Range::atLeast(0));
    f.field("attackEffectBefore", &MonsterAttackAbility::attackEffectBefore);
    f.field("attackEffectAfter", &MonsterAttackAbility::attackEffectAfter);
    f.field("attackSound", &MonsterAttackAbility::attackSound);
    f.method("StartAttack", &MonsterAttackAbility::StartAttack);
    f.method("StartMonsterAttack", &MonsterAttackAbility::StartMonsterAttack);
}

void MonsterAttackAbility::StartAttack() {
    _start = engine::Time::time();
    if (!_monster) _monster = engine::findObjectOfType<Monster>();
    startRoutine(Attack());
}

void MonsterAttackAbility::StartMonsterAttack() {
    _attack = true;
    startRoutine(Attack());
}

glm::quat MonsterAttackAbility::LaunchRotation(const glm::vec3& from) const {
    // Launched towards the boat, so it is seen coming from the first frame; it homes from there.
    const engine::GameObject* boat = engine::GameObject::findWithTag("Player");
    if (!boat) return engine::math::identity();
    const glm::vec3 way = boat->transform().position() - from;
    // A zero-length vector cannot be normalised, so a launch point on top of the boat gets the
    // identity rotation.
    return glm::length(way) < engine::math::kEpsilon ? engine::math::identity() : engine::math::lookRotation(glm::normalize(way));
}

// With no monster known the answer is true, so an attack can run without the reference.
bool MonsterAttackAbility::MonsterStanding() const { return !_monster || !_monster->MonsterCollapsed(); }

engine::Routine MonsterAttackAbility::Attack() {
    if (!MonsterStanding()) co_return;
    if (attackEffectBefore) attackEffectBefore->play();
    co_await engine::wait::seconds(shootDelay);
    if (attackEffectBefore) attackEffectBefore->stop();
    if (attackEffectAfter) attackEffectAfter->play();
    // The monster may collapse during the delay. The effects have switched over by then, but no
    // projectile, sound or event follows.
    if (MonsterStanding()) {
        if (projectile) {
            // The offset is along the world x axis, whatever way this object is turned: at x = 10
            // the launch lies between 5 and 15. The point is fixed first because the rotation is
            // aimed from it.
            const glm::vec3 at = transform().position() + glm::vec3(1, 0, 0) * engine::Random::range(-kLaunchSpread, kLaunchSpread);
            engine::instantiate(projectile, at, LaunchRotation(at));
            if (attackSound) attackSound->play();
            attackEvent.raise();
        } else {
            engine::log::error("MonsterAttackAbility: no fireball to launch");
        }
    }
    cooldown = engine::Random::range(3, 6);
    _lastAttack = engine::Time::time();
    _attack = false;
}
