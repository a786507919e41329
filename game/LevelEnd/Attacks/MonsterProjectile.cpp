/*
 * Steers a projectile at the rigidbody of the object tagged "Player" and lands a single hit.
 * onCreate finds the bodies, onStart starts the life timer, and each physics step sets the
 * velocity and turns the body towards a predicted point. Closeness, contact and the end of the
 * timer all lead to Strike, where _complete lets only the first one through. The monster's
 * destruction skips Strike and goes straight to DestroyProjectile.
 */
#include "LevelEnd/Attacks/MonsterProjectile.h"

#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "LevelEnd/Monster/Monster.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

#include <algorithm>
#include <cmath>

ENGINE_COMPONENT(MonsterProjectile, "MonsterProjectile");

void MonsterProjectile::describe(engine::Fields<MonsterProjectile>& f) {
    f.field("minHitPower", &MonsterProjectile::minHitPower);
    f.field("maxHitPower", &MonsterProjectile::maxHitPower);
    f.field("_rb", &MonsterProjectile::_rb);
    f.field("_explosionPrefab", &MonsterProjectile::_explosionPrefab);
    f.field("_speed", &MonsterProjectile::_speed);
    f.field("_rotateSpeed", &MonsterProjectile::_rotateSpeed);
    f.field("_maxDistancePredict", &MonsterProjectile::_maxDistancePredict);
    f.field("_minDistancePredict", &MonsterProjectile::_minDistancePredict);
    f.field("_maxTimePrediction", &MonsterProjectile::_maxTimePrediction);
    f.field("_deviationAmount", &MonsterProjectile::_deviationAmount);
    f.field("_deviationSpeed", &MonsterProjectile::_deviationSpeed);
    f.field("lifeTime", &MonsterProjectile::lifeTime, engine::Range::atLeast(0));
    f.field("strikeRadius", &MonsterProjectile::strikeRadius);
}

void MonsterProjectile::onCreate() {
    if (engine::GameObject* boat = engine::GameObject::findWithTag("Player")) _target = boat->getComponent<engine::Rigidbody>();
    if (!_target) engine::log::warn("MonsterProjectile: no boat tagged Player to fly at");
    if (!_rb) _rb = gameObject().getComponent<engine::Rigidbody>();
    Monster::monsterDestroyedEvent.add(this, &MonsterProjectile::DestroyProjectile);
}

void MonsterProjectile::onStart() { startRoutine(Life()); }

int MonsterProjectile::RollHitPower() const {
    // Equal or reversed bounds give minHitPower without a roll. With 2 and 5 the result is 2, 3 or
    // 4.
    if (maxHitPower <= minHitPower) return minHitPower;
    return engine::Random::range(minHitPower, maxHitPower);
}

// Rises from 0 at the minimum distance to 1 at the maximum and is clamped outside them. With the
// defaults 5 and 100, a distance of 52.5 gives 47.5 / 95 = 0.5. Equal distances would divide by
// zero, so they give 0.
float MonsterProjectile::LeadFraction(float distance) const {
    if (_maxDistancePredict == _minDistancePredict) return 0.0f;
    return engine::math::clamp01((distance - _minDistancePredict) / (_maxDistancePredict - _minDistancePredict));
}

void MonsterProjectile::onPhysicsStep() {
    // Without a target or a body there is no steering, but the life timer still ends the flight.
    if (_complete || !_target || !_rb) return;
    engine::Transform& self = transform();
    // Velocity follows the current facing and the turn comes at the end of the step, so the path
    // bends in an arc.
    _rb->setVelocity(self.forward() * _speed);

    const glm::vec3 targetAt = _target->position();
    const float distance = glm::distance(self.position(), targetAt);
    if (distance <= strikeRadius) {
        Strike();
        return;
    }
    const float lead = LeadFraction(distance);
    // At a lead of 0.5 and the default 5 seconds, the aim is where the boat would be in 2.5
    // seconds at its present velocity.
    _standardPrediction = targetAt + _target->velocity() * (lead * _maxTimePrediction);
    // The weave shares the lead factor: with the default amount of 50 it reaches 25 to either side
    // at a lead of 0.5, and fades to nothing at the minimum distance, so the final approach is
    // straight at the boat.
    const glm::vec3 weave = self.right() * std::cos(engine::Time::time() * _deviationSpeed);
    _deviatedPrediction = _standardPrediction + weave * _deviationAmount * lead;

    const glm::vec3 way = _deviatedPrediction - self.position();
    if (glm::length(way) < engine::math::kEpsilon) return;
    const glm::quat heading = engine::math::lookRotation(glm::normalize(way));
    // Scaling by the step length keeps the turning rate the same whatever the physics step is.
    _rb->moveRotation(engine::math::rotateTowards(self.rotation(), heading, _rotateSpeed * engine::Time::fixedDeltaTime()));
}

bool MonsterProjectile::IsTarget(const engine::GameObject& object) const {
    if (!_target) return false;
    const engine::GameObject& boat = _target->gameObject();
    // Climbs the parents so that a collider on a child of the boat counts as the boat.
    for (const engine::Transform* at = &object.transform(); at; at = at->parent())
        if (&at->gameObject() == &boat) return true;
    return false;
}

void MonsterProjectile::onTriggerEnter(engine::Collider& other) {
    if (IsTarget(other.gameObject())) Strike();
}

void MonsterProjectile::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && IsTarget(*collision.gameObject)) Strike();
}

engine::Routine MonsterProjectile::Life() {
    co_await engine::wait::seconds(lifeTime);
    // A fireball that has not struck by now still lands its blow: every attack costs the boat.
    Strike();
}

void MonsterProjectile::Strike() {
    if (_complete) return;
    // Set before any effect, so a contact or the timer arriving after this strike cannot deal
    // damage twice.
    _complete = true;
    if (_explosionPrefab) engine::instantiate(_explosionPrefab, transform().position(), engine::math::identity());
    // Rolled once, so the damage and the event carry the same number.
    const int power = RollHitPower();
    // The health component may sit on the target or on a parent. If there is none, the event is
    // still raised and the projectile still goes.
    if (_target)
        if (BoatHealth* health = _target->gameObject().getComponentInParent<BoatHealth>()) health->TakeHit(power);
    strikeEvent.raise(power);
    DestroyProjectile();
}

void MonsterProjectile::DestroyProjectile() {
    gameObject().setActive(false);
    engine::destroy(gameObject());
}
