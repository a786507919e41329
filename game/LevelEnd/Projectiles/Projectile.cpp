/*
 * Moves a shot by sweeping a ray along each frame's step and turns what the sweep meets into a
 * blast, a pooled impact or a splash. A contact that ends the shot sets `complete`, which stops
 * the movement and bars further contacts, then waits in AfterContact. Expire runs beside it from
 * the start as the time limit. Both routines finish in GiveTurn, which lets just the first of them
 * through to pass the turn and destroy the shot.
 */
#include "LevelEnd/Projectiles/Projectile.h"

#include "LevelEnd/Attacks/MonsterAttackAbility.h"
#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/ShotFeedback/ShootMultiplier.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "Quirn/Contacts/ObjectPool.h"
#include "Quirn/Feedback/CameraShake.h"
#include "engine/core/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

ENGINE_COMPONENT(Projectile, "Projectile");

void Projectile::describe(engine::Fields<Projectile>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("lifetime", &Projectile::lifetime, engine::Range::atLeast(0));
    f.field("aoe", &Projectile::aoe);
    f.field("chunkAoe", &Projectile::chunkAoe);
    f.field("waterLevel", &Projectile::waterLevel);
    f.field("impactEffect", &Projectile::impactEffect);
    f.field("splashEffect", &Projectile::splashEffect);
    f.field("poweredEffect", &Projectile::poweredEffect);
}

void Projectile::onStart() {
    _boatHealth = engine::findObjectOfType<BoatHealth>();
    startRoutine(Expire());
}

bool Projectile::BoatSunk() const { return _boatHealth && _boatHealth->IsSinked(); }

void Projectile::onUpdate() {
    if (complete) return;
    const glm::vec3 from = transform().position();
    // A zero direction counts as unset, and the shot then flies along its own forward axis. The
    // move below multiplies this vector by the step, so a set direction needs unit length for the
    // shot to keep to kSpeed.
    const glm::vec3 way = direction == glm::vec3(0.0f) ? transform().forward() : direction;
    // At 50 frames a second the delta is 0.02 s and the step 4 units.
    const float step = kSpeed * engine::Time::deltaTime();
    // A sweep along the step: at this speed a shot would pass through a chunk between two frames.
    engine::RaycastHit hit;
    const bool met = engine::Physics::raycast(from, way, step, kTargetMask, hit) && hit.collider;
    // The reach ends at the hit, so a ring behind the target does not count. Rings go before
    // OnEnter so that one crossed in the same step can still enlarge the blast.
    PassRings(from, way, met ? hit.distance : step);
    if (met) {
        // OnEnter reads the blast centre from the transform, so the shot has to stand on the hit
        // point first.
        transform().setPosition(hit.point);
        OnEnter(hit.collider->gameObject());
        return;
    }
    const glm::vec3 to = from + way * step;
    transform().setPosition(to);
    if (to.y <= waterLevel) Splash(to);
}

// A ring lies on the shot's way when the sweep meets it before anything that stops the shot.
void Projectile::PassRings(const glm::vec3& from, const glm::vec3& way, float reach) {
    engine::RaycastHit ring;
    if (!engine::Physics::raycast(from, way, reach, engine::Layers::bit(kRingLayer), ring) || !ring.collider) return;
    if (auto* multiplier = ring.collider->gameObject().getComponentInParent<ShootMultiplier>()) multiplier->Pass(gameObject());
}

void Projectile::PowerUp(float factor) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // factors.
    if (!(factor > 0.0f)) return;
    aoe *= factor;
    chunkAoe *= factor;
    // Factors multiply: 2 and then 1.5 bring an aoe of 1 to 3 and the power factor to 3. A
    // chunkAoe of 0 stays 0, so such a shot still blasts one chunk.
    _powerFactor *= factor;
    ShowPower();
}

void Projectile::ShowPower() {
    // Without this guard a second power-up would scale the model again, to 2.2 * 2.2 = 4.84 times
    // its size.
    if (_showsPower) return;
    _showsPower = true;
    transform().setLocalScale(transform().localScale() * kPoweredLook);
    if (poweredEffect) engine::instantiate(poweredEffect, &transform());
}

void Projectile::OnEnter(engine::GameObject& other) {
    if (complete) return;
    QuirnOnTrigger::OnEnter(other);
    // A sunk boat's shot still in the air does no damage and flies on.
    if (other.getComponent<Chunk>() && !BoatSunk()) {
        // Set before Blast raises its event, so that a contact arriving meanwhile is refused at
        // the top.
        complete = true;
        Blast(other, transform().position());
        Spawn(impactEffect, transform().position());
        Shake();
        startRoutine(AfterContact());
    } else if (other.layer() == kImpactLayer) {
        complete = true;
        ShowPooledImpact(transform().position());
        missEvent.raise();
        startRoutine(AfterContact());
    }
}

// `touched` must carry a Chunk, which OnEnter has checked: it is dereferenced here without a test.
void Projectile::Blast(engine::GameObject& touched, const glm::vec3& at) {
    int hits = 0;
    auto hitChunk = [&](Chunk& chunk) {
        if (chunk.activated) return;
        const int before = chunk.DestroyedVoxels();
        chunk.DestroyVoxel(at, aoe);
        // A chunk counts when it lost voxels, and the touched one counts even if it lost none. If
        // the touched chunk loses nothing and one of two neighbours loses some, hits is 2. Chunks
        // already activated are neither blasted nor counted.
        hits += chunk.DestroyedVoxels() != before || &chunk.gameObject() == &touched ? 1 : 0;
    };
    hitChunk(*touched.getComponent<Chunk>());
    // The touched chunk was dealt with above, so the sphere search skips it rather than blasting
    // it twice.
    if (chunkAoe > 0)
        for (engine::Collider* collider : engine::Physics::overlapSphere(at, chunkAoe, engine::Layers::bit(kChunkLayer)))
            if (Chunk* chunk = collider->gameObject().getComponent<Chunk>(); chunk && &chunk->gameObject() != &touched)
                hitChunk(*chunk);
    hitEvent.raise(hits);
}

void Projectile::Splash(const glm::vec3& at) {
    complete = true;
    // A step tends to end below the surface, so only the height is put back: a step ending at y =
    // -3 with the water at 0 splashes at y = 0, above that end point.
    transform().setPosition({at.x, waterLevel, at.z});
    Spawn(splashEffect, transform().position());
    missEvent.raise();
    startRoutine(AfterContact());
}

void Projectile::ShowPooledImpact(const glm::vec3& at) {
    // The pool makes its copies one per frame and may have none free yet.
    engine::GameObject* holder = engine::GameObject::findWithTag("ObjectPool");
    // A missing holder, a missing pool and a pool with no free copy all lead to the same fallback,
    // a fresh splash effect.
    auto* pool = holder ? holder->getComponent<Quirn::Common::ObjectPool>() : nullptr;
    engine::GameObject* effect = pool ? pool->GetPooledObject() : nullptr;
    if (!effect) {
        Spawn(splashEffect, at);
        return;
    }
    effect->transform().setPosition(at);
    effect->setActive(true);
}

void Projectile::Shake() {
    if (engine::GameObject* camera = engine::GameObject::findWithTag("ShootingCamera"))
        if (auto* shake = camera->getComponent<Quirn::Common::CameraShake>()) shake->Shake(kShakeSeconds, kShakeStrength);
}

void Projectile::Spawn(const std::shared_ptr<engine::Template>& effect, const glm::vec3& at) {
    if (effect) engine::instantiate(effect, at, engine::math::identity());
}

// The lifetime runs from onStart and is not stopped by a contact. With 5 s, a shot that hits at
// 4.5 s gives its turn at 5 s from here, ahead of AfterContact's 5.5 s, and raises no miss because
// `complete` is set.
engine::Routine Projectile::Expire() {
    co_await engine::wait::seconds(lifetime);
    if (!complete) missEvent.raise();
    GiveTurn();
}

engine::Routine Projectile::AfterContact() {
    // Only the children are switched off; the shot's own object stays until GiveTurn destroys it.
    for (engine::Transform* child : transform().children()) child->gameObject().setActive(false);
    co_await engine::wait::seconds(1.0);
    GiveTurn();
}

void Projectile::GiveTurn() {
    // Expire and AfterContact can both arrive here, and a second pass would start another monster
    // attack for the same shot.
    if (_turnGiven) return;
    _turnGiven = true;
    // The monster answers every shot that ends while the boat floats; its fireball's hit gives the
    // turn back. Without a monster to answer, the turn comes back at once.
    if (!BoatSunk()) {
        if (MonsterAttackAbility* monster = engine::findObjectOfType<MonsterAttackAbility>()) monster->StartAttack();
        else if (sniper) sniper->EnableShooting(false);
    }
    engine::destroy(gameObject());
}
