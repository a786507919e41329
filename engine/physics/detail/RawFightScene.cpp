/*
 * Builds a fight scene directly on Bullet and advances it one fixed step at a time. The layout
 * functions compute every start position and shot path from indices and the step count, so runs
 * are repeatable. Each step places the shots, runs Bullet once, copies the awake boxes' poses,
 * then gathers touching pairs from the contact manifolds and from sweeps along the shots' paths.
 * Both sources feed one pair tracker between its beginStep and finishStep, and the pairs it
 * reports as entered supply the shot hit count.
 */
#include "engine/physics/detail/RawFightScene.h"

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/RawBulletWorld.h"
#include "engine/physics/detail/RawPairTracker.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine::detail {
namespace {

// Bullet's default user index is -1, so floor, boxes and chunks can't match this value.
constexpr int kShotTag = 1;


// The triggers a shot crosses between two poses.
struct CrossedTriggers final : btCollisionWorld::ConvexResultCallback {
    CrossedTriggers(const btCollisionObject& shot, RawPairTracker& pairs) : shot(shot), pairs(pairs) {}
    // Replaces Bullet's group and mask test, so only the flags decide: solids are passed over, and
    // so is the shot itself, which lies on its own path.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != &shot && !other->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        pairs.add(&shot, result.m_hitCollisionObject);
        // The fraction stays at its initial 1, so the sweep isn't cut short at the first trigger
        // and goes on to report those behind it.
        return m_closestHitFraction;
    }
    const btCollisionObject& shot;
    RawPairTracker& pairs;
};

} // namespace

// With the default half size of 0.25 the pitch is 0.5, so chunks sit face to face. Chunk 21 is
// column 1 of row 1: x = (1 - 9.5) * 0.5 = -4.25, y = 0.25 + 0.5 = 0.75.
FightLayout FightLayout::standard(int chunks, int boxes, int shots) {
    FightLayout layout;
    const float pitch = layout.chunkHalf * 2.0f;
    for (int i = 0; i < chunks; ++i)
        layout.chunkOffsets.push_back({(static_cast<float>(i % 20) - 9.5f) * pitch, layout.chunkHalf + static_cast<float>(i / 20) * pitch, 0.0f});
    // Five columns along x, three heights in turn, and a new z row after every five: box 7 starts
    // at (-13, 4, 3.5).
    for (int i = 0; i < boxes; ++i)
        layout.boxStarts.push_back({-16.0f + static_cast<float>(i % 5) * 1.5f, 2.0f + static_cast<float>(i % 3) * 2.0f,
                                    2.0f + static_cast<float>(i / 5) * 1.5f});
    for (int i = 0; i < shots; ++i)
        layout.shotStarts.push_back({(static_cast<float>(i % 10) - 4.5f) * 0.9f, 1.65f + static_cast<float>(i / 10) * 3.0f,
                                     static_cast<float>(i) * 0.37f});
    return layout;
}

// Computed from the step count instead of the last pose, so collisions can't push a shot off its
// course for good. At 1/60 s a shot flies about 3.33 per step; one starting at z 0.37 reaches
// 37.04 after 11 steps and wraps from 40.37 to 0.37 on the twelfth.
glm::vec3 FightLayout::shotPosition(std::size_t shot, long step, float stepSeconds) const {
    const glm::vec3 start = shotStarts[shot];
    const float flown = std::fmod(start.z + shotSpeed * stepSeconds * static_cast<float>(step), shotTravel);
    return {start.x, start.y, flown};
}

// A smaller z than one step earlier means the path wrapped. This holds only while one step's
// flight is shorter than shotTravel.
bool FightLayout::shotRestartsAt(std::size_t shot, long step, float stepSeconds) const {
    return step > 0 && shotPosition(shot, step, stepSeconds).z < shotPosition(shot, step - 1, stepSeconds).z;
}

// The world is the base class, so it is destroyed after the shapes and bodies declared here; they
// have to be taken out of it before that.
struct RawFightScene::Parts : RawBulletWorld {
    Parts(const FightLayout& shape, float seconds)
        : layout(shape), stepSeconds(seconds), floorShape(toBullet(shape.floorHalf)),
          chunkShape(btVector3(shape.chunkHalf, shape.chunkHalf, shape.chunkHalf)),
          boxShape(btVector3(shape.boxHalf, shape.boxHalf, shape.boxHalf)),
          shotShape(btVector3(shape.shotHalf, shape.shotHalf, shape.shotHalf)) {}

    FightLayout layout;
    float stepSeconds;
    btBoxShape floorShape, chunkShape, boxShape, shotShape;
    btCollisionObject floor;
    std::vector<std::unique_ptr<btCollisionObject>> chunks;
    std::vector<std::unique_ptr<btRigidBody>> boxes, shots;
    std::vector<btTransform> sweptFrom; // per shot: the pose its next sweep starts at
    std::vector<btTransform> shown;     // per box: where the game would draw it
    RawPairTracker pairs;
    std::uint64_t shotHits = 0;
    long steps = 0;
};

RawFightScene::RawFightScene(const FightLayout& layout, float stepSeconds)
    : parts_(std::make_unique<Parts>(layout, stepSeconds)) {
    Parts& p = *parts_;
    const int dynamicOnly = btBroadphaseProxy::DefaultFilter;

    p.floor.setCollisionShape(&p.floorShape);
    p.floor.setWorldTransform(atPosition(layout.floorCenter));
    p.floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    p.floor.setFriction(layout.friction);
    p.world.addCollisionObject(&p.floor, btBroadphaseProxy::StaticFilter, dynamicOnly);
    // An inactive object's bounds aren't refreshed each step, which suits a floor that stays where
    // it was added.
    p.floor.forceActivationState(ISLAND_SLEEPING);

    // The chunks ride on one kinematic root: they pair with what moves, never with each other.
    for (const glm::vec3& offset : layout.chunkOffsets) {
        auto chunk = std::make_unique<btCollisionObject>();
        chunk->setCollisionShape(&p.chunkShape);
        chunk->setWorldTransform(atPosition(layout.monsterCenter + offset));
        // Without contact response Bullet still records contacts for a chunk but pushes nothing
        // away from it.
        chunk->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        chunk->forceActivationState(DISABLE_DEACTIVATION);
        p.world.addCollisionObject(chunk.get(), btBroadphaseProxy::KinematicFilter, dynamicOnly);
        p.chunks.push_back(std::move(chunk));
    }

    btVector3 inertia;
    p.boxShape.calculateLocalInertia(layout.boxMass, inertia);
    for (const glm::vec3& start : layout.boxStarts) {
        btRigidBody::btRigidBodyConstructionInfo info(layout.boxMass, nullptr, &p.boxShape, inertia);
        // There is no motion state, so the start pose has to come from the construction info.
        info.m_startWorldTransform = atPosition(start);
        auto box = std::make_unique<btRigidBody>(info);
        box->setFriction(layout.friction);
        box->setDamping(0, dampingFor(layout.angularDrag, stepSeconds));
        p.world.addRigidBody(box.get());
        p.shown.push_back(box->getWorldTransform());
        p.boxes.push_back(std::move(box));
    }

    p.shotShape.calculateLocalInertia(1.0f, inertia);
    for (const glm::vec3& start : layout.shotStarts) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &p.shotShape, inertia);
        info.m_startWorldTransform = atPosition(start);
        auto shot = std::make_unique<btRigidBody>(info);
        shot->setUserIndex(kShotTag);
        shot->setFriction(layout.friction);
        shot->setDamping(0, dampingFor(layout.angularDrag, stepSeconds));
        p.world.addRigidBody(shot.get());
        // Adding a body to the world gives it the world's gravity, so zeroing it has to follow
        // addRigidBody. The flag keeps a later change of the world's gravity from reaching the
        // shot.
        shot->setFlags(shot->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        shot->setGravity(btVector3(0, 0, 0));
        p.sweptFrom.push_back(shot->getWorldTransform());
        p.shots.push_back(std::move(shot));
    }
}

// Removes everything while the objects are still alive, as the world would otherwise be left
// holding pointers to destroyed ones.
RawFightScene::~RawFightScene() {
    Parts& p = *parts_;
    for (auto& shot : p.shots) p.world.removeRigidBody(shot.get());
    for (auto& box : p.boxes) p.world.removeRigidBody(box.get());
    for (auto& chunk : p.chunks) p.world.removeCollisionObject(chunk.get());
    p.world.removeCollisionObject(&p.floor);
}

void RawFightScene::step() {
    Parts& p = *parts_;
    const FightLayout& layout = p.layout;
    ++p.steps;
    for (std::size_t i = 0; i < p.shots.size(); ++i) {
        btRigidBody& shot = *p.shots[i];
        const btTransform pose = atPosition(layout.shotPosition(i, p.steps, p.stepSeconds));
        shot.setWorldTransform(pose);
        shot.setInterpolationWorldTransform(pose);
        // Setting a transform doesn't wake a sleeping body, so the shot is woken explicitly.
        shot.activate(true);
        // Otherwise the next sweep would run from the end of the path back to the start and report
        // chunks the shot didn't fly through.
        if (layout.shotRestartsAt(i, p.steps, p.stepSeconds)) p.sweptFrom[i] = pose;
    }

    p.step(p.stepSeconds);
    for (std::size_t i = 0; i < p.boxes.size(); ++i)
        if (p.boxes[i]->isActive()) p.shown[i] = p.boxes[i]->getWorldTransform();

    p.pairs.beginStep();
    p.addTouchingPairs(p.pairs);
    for (std::size_t i = 0; i < p.shots.size(); ++i) {
        btRigidBody& shot = *p.shots[i];
        const btTransform& to = shot.getWorldTransform();
        // The manifolds only show contacts around the final pose. A chunk is 0.5 thick and a shot
        // may move 3.33 in a step, so it can pass right through between two poses; moves of up to
        // the shot's half size skip the sweep.
        if ((to.getOrigin() - p.sweptFrom[i].getOrigin()).length() > layout.shotHalf) {
            CrossedTriggers crossed(shot, p.pairs);
            p.world.convexSweepTest(&p.shotShape, p.sweptFrom[i], to, crossed, 0);
        }
        p.sweptFrom[i] = to;
    }
    p.pairs.finishStep();
    for (const auto& [a, b] : p.pairs.entered()) {
        // The cast back from void is valid because both callers of add pass btCollisionObject
        // pointers.
        const auto* first = static_cast<const btCollisionObject*>(a);
        const auto* second = static_cast<const btCollisionObject*>(b);
        // A pair of two shots counts twice, once for each.
        p.shotHits += (first->getUserIndex() == kShotTag) + (second->getUserIndex() == kShotTag);
    }
}

std::size_t RawFightScene::touchingPairs() const { return parts_->pairs.touchingPairs(); }
std::uint64_t RawFightScene::enters() const { return parts_->pairs.enters(); }
std::uint64_t RawFightScene::shotHits() const { return parts_->shotHits; }

} // namespace engine::detail
