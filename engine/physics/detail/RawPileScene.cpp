/*
 * Drops columns of boxes onto a static floor in a bare Bullet world and tracks which pairs touch.
 * The layout gives the start positions, the constructor turns them into bodies, and each step
 * advances Bullet once, copies the poses of awake boxes and passes the touching pairs to the
 * tracker. Pair counts therefore describe the last finished step, while the sleeping count is read
 * from the bodies when asked.
 */
#include "engine/physics/detail/RawPileScene.h"

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/RawBulletWorld.h"
#include "engine/physics/detail/RawPairTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
// The grid is centred on the origin: a side of 3 with unit boxes gives x and z of -1.1, 0 and 1.1.
// The drop adds up with height, so with 0.1 the lowest centres are at y 0.6 and the next at 1.7,
// leaving a gap of 0.1 under each box.
PileLayout PileLayout::columns(int side, int height, float drop) {
    PileLayout layout;
    const float pitch = layout.boxSize.x * 1.1f; // apart: boxes touch only the ones above and below
    for (int level = 0; level < height; ++level)
        for (int i = 0; i < side * side; ++i)
            layout.boxCenters.push_back({(static_cast<float>(i % side) - 0.5f * static_cast<float>(side - 1)) * pitch,
                                         layout.boxSize.y * (0.5f + static_cast<float>(level)) + drop * static_cast<float>(level + 1),
                                         (static_cast<float>(i / side) - 0.5f * static_cast<float>(side - 1)) * pitch});
    return layout;
}

// Bodies and shapes are members and the world is the base, so they are destroyed before it.
struct RawPileScene::Parts : RawBulletWorld {
    // Bullet's box shape takes half extents, hence half of boxSize; floorHalf is one already.
    Parts(const PileLayout& shape, float seconds)
        : layout(shape), stepSeconds(seconds), floorShape(toBullet(shape.floorHalf)), boxShape(toBullet(shape.boxSize * 0.5f)) {}

    PileLayout layout;
    float stepSeconds;
    btBoxShape floorShape;
    btBoxShape boxShape;
    btCollisionObject floor;
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    std::vector<btTransform> shown; // where the game would draw each box
    RawPairTracker pairs;
};

RawPileScene::RawPileScene(const PileLayout& layout, float stepSeconds)
    : parts_(std::make_unique<Parts>(layout, stepSeconds)) {
    Parts& p = *parts_;
    p.floor.setCollisionShape(&p.floorShape);
    p.floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(layout.floorCenter)));
    p.floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    p.floor.setFriction(layout.friction);
    // The mask leaves out only the static group, so the floor pairs with whatever isn't static.
    p.world.addCollisionObject(&p.floor, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    p.floor.forceActivationState(ISLAND_SLEEPING);

    btVector3 inertia;
    p.boxShape.calculateLocalInertia(layout.boxMass, inertia);
    for (const glm::vec3& center : layout.boxCenters) {
        btRigidBody::btRigidBodyConstructionInfo info(layout.boxMass, nullptr, &p.boxShape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), toBullet(center));
        auto box = std::make_unique<btRigidBody>(info);
        box->setFriction(layout.friction);
        box->setDamping(0, dampingFor(layout.angularDrag, stepSeconds));
        p.world.addRigidBody(box.get());
        p.shown.push_back(box->getWorldTransform());
        p.boxes.push_back(std::move(box));
    }
}

// The world keeps raw pointers, so its objects are removed before the members that own them go.
RawPileScene::~RawPileScene() {
    Parts& p = *parts_;
    for (auto& box : p.boxes) p.world.removeRigidBody(box.get());
    p.world.removeCollisionObject(&p.floor);
}

void RawPileScene::step() {
    Parts& p = *parts_;
    p.step(p.stepSeconds);
    // A sleeping box isn't moving, so the pose copied while it was awake still stands.
    for (std::size_t i = 0; i < p.boxes.size(); ++i)
        if (p.boxes[i]->isActive()) p.shown[i] = p.boxes[i]->getWorldTransform();

    p.pairs.beginStep();
    p.addTouchingPairs(p.pairs);
    p.pairs.finishStep();
}

std::size_t RawPileScene::touchingPairs() const { return parts_->pairs.touchingPairs(); }
std::uint64_t RawPileScene::enters() const { return parts_->pairs.enters(); }

// Counts boxes Bullet has deactivated; one that is merely slow but still active isn't included.
std::size_t RawPileScene::sleepingBoxes() const {
    return static_cast<std::size_t>(std::count_if(parts_->boxes.begin(), parts_->boxes.end(),
                                                  [](const auto& box) { return !box->isActive(); }));
}

} // namespace engine::detail
