#include "LevelEnd/Projectiles/Projectile.h"

#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Sniper/SniperController.h"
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
    f.field("lifetime", &Projectile::lifetime);
    f.field("aoe", &Projectile::aoe);
    f.field("chunkAoe", &Projectile::chunkAoe);
    f.field("waterLevel", &Projectile::waterLevel);
    f.field("impactEffect", &Projectile::impactEffect);
    f.field("splashEffect", &Projectile::splashEffect);
}

void Projectile::onStart() { startRoutine(Expire()); }

void Projectile::onUpdate() {
    if (complete) return;
    const glm::vec3 from = transform().position();
    const glm::vec3 way = direction == glm::vec3(0.0f) ? transform().forward() : direction;
    const float step = kSpeed * engine::Time::deltaTime();
    // A sweep along the step: at this speed a shot would pass through a chunk between two frames.
    engine::RaycastHit hit;
    if (engine::Physics::raycast(from, way, step, kTargetMask, hit) && hit.collider) {
        transform().setPosition(hit.point);
        OnEnter(hit.collider->gameObject());
        return;
    }
    const glm::vec3 to = from + way * step;
    transform().setPosition(to);
    if (to.y <= waterLevel) Splash(to);
}

void Projectile::OnEnter(engine::GameObject& other) {
    if (complete) return;
    QuirnOnTrigger::OnEnter(other);
    if (other.getComponent<Chunk>()) {
        complete = true;
        Blast(other, transform().position());
        Spawn(impactEffect, transform().position());
        startRoutine(AfterContact());
    } else if (other.layer() == kImpactLayer) {
        complete = true;
        Spawn(splashEffect, transform().position());
        startRoutine(AfterContact());
    }
}

void Projectile::Blast(engine::GameObject& touched, const glm::vec3& at) {
    int hits = 0;
    auto hitChunk = [&](Chunk& chunk) {
        if (chunk.activated) return;
        const int before = chunk.DestroyedVoxels();
        chunk.DestroyVoxel(at, aoe);
        hits += chunk.DestroyedVoxels() != before || &chunk.gameObject() == &touched ? 1 : 0;
    };
    hitChunk(*touched.getComponent<Chunk>());
    if (chunkAoe > 0)
        for (engine::Collider* collider : engine::Physics::overlapSphere(at, chunkAoe, engine::Layers::bit(kChunkLayer)))
            if (Chunk* chunk = collider->gameObject().getComponent<Chunk>(); chunk && &chunk->gameObject() != &touched)
                hitChunk(*chunk);
    hitEvent.raise(hits);
}

void Projectile::Splash(const glm::vec3& at) {
    complete = true;
    transform().setPosition({at.x, waterLevel, at.z});
    Spawn(splashEffect, transform().position());
    missEvent.raise();
    startRoutine(AfterContact());
}

void Projectile::Spawn(const std::shared_ptr<engine::Template>& effect, const glm::vec3& at) {
    if (effect) engine::instantiate(effect, at, engine::math::identity());
}

engine::Routine Projectile::Expire() {
    co_await engine::wait::seconds(lifetime);
    if (!complete) missEvent.raise();
    GiveTurn();
}

engine::Routine Projectile::AfterContact() {
    for (engine::Transform* child : transform().children()) child->gameObject().setActive(false);
    co_await engine::wait::seconds(1.0);
    GiveTurn();
}

void Projectile::GiveTurn() {
    if (_turnGiven) return;
    _turnGiven = true;
    if (sniper) sniper->EnableShooting(false);
    engine::destroy(gameObject());
}
