/*
 * Runs a repeatable Bullet scene: static ground, a wall of chunk hulls that start as triggers, and
 * shots that fly a looping path. The layout derives each position from an index and a step number,
 * so equal inputs give equal scenes. Each step moves the shots, frees at most one chunk as a
 * dynamic body, advances Bullet, brings the triggers up to their bodies and then records the
 * touching pairs. Bullet holds only plain pointers to the objects and shapes, so Parts owns them
 * all and the destructor takes the objects out of the world first.
 */
#include "engine/physics/detail/BenchmarkScene.h"

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/RawBulletWorld.h"
#include "engine/physics/detail/RawPairTracker.h"

#include <btBulletDynamicsCommon.h>

#include <utility>

namespace engine::detail {

BenchmarkLayout BenchmarkLayout::monster(int chunks, int shots) {
    BenchmarkLayout layout;
    const float pitch = layout.chunkHalf * 2.0f;
    // Rows of 20, centred on x = 0 and one chunk width apart, so neighbours touch. Chunk 0 sits at
    // -9.5 pitches, chunk 19 at 9.5, and chunk 20 starts the next row above chunk 0.
    for (int i = 0; i < chunks; ++i)
        layout.chunkCenters.push_back({(static_cast<float>(i % 20) - 9.5f) * pitch, layout.chunkHalf + static_cast<float>(i / 20) * pitch, 10.0f});
    // Ten shots to a row, two pitches apart, with rows three pitches apart; shot 10 starts right
    // above shot 0.
    for (int i = 0; i < shots; ++i)
        layout.shotStarts.push_back({(static_cast<float>(i % 10) - 4.5f) * pitch * 2, 0.3f + static_cast<float>(i / 10) * pitch * 3, 0.0f});
    return layout;
}

std::vector<glm::vec3> BenchmarkLayout::chunkCorners() const {
    std::vector<glm::vec3> corners;
    // The three bits of the index pick the signs of x, y and z: corner 5 is binary 101, giving +x,
    // -y, +z.
    for (int corner = 0; corner < 8; ++corner)
        corners.push_back({(corner & 1) ? chunkHalf : -chunkHalf, (corner & 2) ? chunkHalf : -chunkHalf,
                           (corner & 4) ? chunkHalf : -chunkHalf});
    return corners;
}

glm::vec3 BenchmarkLayout::shotPosition(std::size_t shot, long step, float stepSeconds) const {
    const float speed = glm::length(shotVelocity);
    // Worked out from the step number, not added up, so no error builds up over a run. The
    // remainder sends a shot back to its start: at speed 10, step 0.02 and a travel of 1.5, step
    // 10 has flown 2.0 and lands at 0.5. A zero velocity leaves the shot where it starts.
    const float flown = speed > 0 ? std::fmod(speed * stepSeconds * static_cast<float>(step), shotTravel) : 0.0f;
    return shotStarts[shot] + (speed > 0 ? shotVelocity / speed : glm::vec3(0.0f)) * flown;
}

int BenchmarkLayout::chunkFreedAt(long step) const {
    // An interval of zero or less frees nothing, and testing it first also keeps the remainder
    // from dividing by zero.
    if (activateEvery <= 0 || step % activateEvery != 0) return -1;
    const long chunk = step / activateEvery;
    // With an interval of 5, step 15 frees chunk 3; past the last chunk the answer is -1.
    return chunk < static_cast<long>(chunkCenters.size()) ? static_cast<int>(chunk) : -1;
}

// The Bullet world comes from the base, so it outlives these members during destruction. Objects
// still registered then would leave it with dangling pointers.
struct BulletReferenceScene::Parts : RawBulletWorld {
    explicit Parts(const BenchmarkLayout& shape)
        : layout(shape), groundShape(toBullet(shape.groundHalf)), shotShape(btVector3(shape.shotHalf, shape.shotHalf, shape.shotHalf)) {}

    // A copy, so the caller's layout need not outlive the scene.
    BenchmarkLayout layout;
    btBoxShape groundShape;
    btBoxShape shotShape;
    // One hull per chunk, as each of the game's chunks has its own mesh.
    std::vector<std::unique_ptr<btConvexHullShape>> triggerHulls, solidHulls;
    btCollisionObject ground;
    std::vector<std::unique_ptr<btCollisionObject>> chunkTriggers, shots;
    std::vector<std::unique_ptr<btRigidBody>> chunkBodies; // empty until freed
    std::vector<std::pair<int, btTransform>> movedBodies;
    RawPairTracker pairs;
    long steps = 0;
};

namespace {

std::unique_ptr<btConvexHullShape> hullOf(const std::vector<glm::vec3>& corners) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which then runs once after the last corner instead
    // of once for each.
    for (const glm::vec3& corner : corners) hull->addPoint(toBullet(corner), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(0.005f);
    return hull;
}


} // namespace

BulletReferenceScene::BulletReferenceScene(const BenchmarkLayout& layout) : parts_(std::make_unique<Parts>(layout)) {
    Parts& p = *parts_;
    p.ground.setCollisionShape(&p.groundShape);
    p.ground.setWorldTransform(atPosition(layout.groundCenter));
    p.ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Static objects are masked out against each other, so the ground and the resting triggers
    // form no pairs.
    p.world.addCollisionObject(&p.ground, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    p.ground.forceActivationState(ISLAND_SLEEPING);

    for (const glm::vec3& center : layout.chunkCenters) {
        p.triggerHulls.push_back(hullOf(layout.chunkCorners()));
        auto trigger = std::make_unique<btCollisionObject>();
        trigger->setCollisionShape(p.triggerHulls.back().get());
        trigger->setWorldTransform(atPosition(center));
        // Contacts are still found, but they push nothing.
        trigger->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        p.world.addCollisionObject(trigger.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        trigger->forceActivationState(ISLAND_SLEEPING);
        p.chunkTriggers.push_back(std::move(trigger));
    }
    // One empty slot for each chunk, so a chunk's index finds both its body and its trigger.
    p.chunkBodies.resize(layout.chunkCenters.size());
    for (std::size_t i = 0; i < layout.shotStarts.size(); ++i) {
        auto shot = std::make_unique<btCollisionObject>();
        shot->setCollisionShape(&p.shotShape);
        shot->setWorldTransform(atPosition(layout.shotStarts[i]));
        shot->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Shots are moved by setting their transform, so they must be kept from falling asleep, as
        // Bullet skips pairs in which neither object is active.
        shot->forceActivationState(DISABLE_DEACTIVATION);
        p.world.addCollisionObject(shot.get(), btBroadphaseProxy::KinematicFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::KinematicFilter);
        p.shots.push_back(std::move(shot));
    }
}

BulletReferenceScene::~BulletReferenceScene() {
    Parts& p = *parts_;
    for (auto& body : p.chunkBodies)
        if (body) p.world.removeRigidBody(body.get());
    for (auto& shot : p.shots) p.world.removeCollisionObject(shot.get());
    for (auto& trigger : p.chunkTriggers) p.world.removeCollisionObject(trigger.get());
    p.world.removeCollisionObject(&p.ground);
}

void BulletReferenceScene::step(float stepSeconds) {
    Parts& p = *parts_;
    const BenchmarkLayout& layout = p.layout;
    // Counted up first, so the first step is number 1 and shots have already moved when Bullet
    // runs.
    ++p.steps;
    for (std::size_t i = 0; i < p.shots.size(); ++i) p.shots[i]->setWorldTransform(atPosition(layout.shotPosition(i, p.steps, stepSeconds)));

    if (const int freed = layout.chunkFreedAt(p.steps); freed >= 0) {
        btCollisionObject& trigger = *p.chunkTriggers[static_cast<std::size_t>(freed)];
        // The body gets a hull of its own, and the list keeps it alive because the body only
        // points to it.
        p.solidHulls.push_back(hullOf(layout.chunkCorners()));
        btVector3 inertia;
        p.solidHulls.back()->calculateLocalInertia(layout.chunkMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(layout.chunkMass, nullptr, p.solidHulls.back().get(), inertia);
        // There is no motion state, so the start pose is handed over here and the body begins
        // exactly where its trigger stood.
        info.m_startWorldTransform = trigger.getWorldTransform();
        auto body = std::make_unique<btRigidBody>(info);
        p.world.addRigidBody(body.get());
        // The chunk's trigger now rides on its body.
        p.world.removeCollisionObject(&trigger);
        // The trigger has to leave and rejoin the world because its filter group is fixed when it
        // is added. As a kinematic object it can now meet static ones, but no longer other
        // kinematic ones.
        trigger.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        trigger.forceActivationState(DISABLE_DEACTIVATION);
        p.world.addCollisionObject(&trigger, btBroadphaseProxy::KinematicFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::KinematicFilter);
        p.chunkBodies[static_cast<std::size_t>(freed)] = std::move(body);
    }

    p.step(stepSeconds);

    p.movedBodies.clear();
    for (std::size_t i = 0; i < p.chunkBodies.size(); ++i) {
        btRigidBody* body = p.chunkBodies[i].get();
        // A sleeping body has not moved, so its trigger is already in place.
        if (!body || !body->isActive()) continue;
        p.movedBodies.emplace_back(static_cast<int>(i), body->getWorldTransform());
        // Copied after the simulation, so the trigger goes into the next step at the pose its body
        // has just reached.
        p.chunkTriggers[i]->setWorldTransform(body->getWorldTransform());
    }

    p.pairs.beginStep();
    p.addTouchingPairs(p.pairs);
    p.pairs.finishStep();
}

bool BulletReferenceScene::raycast(const glm::vec3& from, const glm::vec3& to) const {
    // The callback keeps Bullet's default filters, so triggers and shots count as hits just like
    // solid objects.
    btCollisionWorld::ClosestRayResultCallback callback(toBullet(from), toBullet(to));
    parts_->world.rayTest(toBullet(from), toBullet(to), callback);
    return callback.hasHit();
}

std::size_t BulletReferenceScene::touchingPairs() const { return parts_->pairs.touchingPairs(); }
std::uint64_t BulletReferenceScene::enters() const { return parts_->pairs.enters(); }

glm::vec3 BulletReferenceScene::chunkPosition(std::size_t chunk) const {
    const btRigidBody* body = parts_->chunkBodies[chunk].get();
    // Before a chunk is freed it has no body, and its trigger holds the position.
    return fromBullet(body ? body->getWorldTransform().getOrigin() : parts_->chunkTriggers[chunk]->getWorldTransform().getOrigin());
}

} // namespace engine::detail
