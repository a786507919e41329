/*
 * Replaces Bullet's contact algorithm for box and sphere pairs in which a side has no contact
 * response. install() registers create functions; Bullet calls one for a new pair and gets back
 * either an Algorithm or what the configuration makes for solid pairs. An Algorithm retests its
 * pair when processed and joins or leaves the owner's list as the answer changes, so overlap()
 * reads a list that is kept up to date without being rebuilt.
 */
#include "engine/physics/detail/ClosedFormTriggers.h"

#include "engine/physics/detail/TriggerOverlap.h"

#include <btBulletCollisionCommon.h>

namespace engine::detail {

class ClosedFormTriggers::Algorithm final : public btCollisionAlgorithm {
public:
    Algorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObject& a, const btCollisionObject& b,
              ClosedFormTriggers& owner)
        : btCollisionAlgorithm(info), a_(a), b_(b), owner_(owner) {}
    // Bullet destroys the algorithm when its pair goes, and the list must not keep a pointer to
    // it. The owner has to be alive here if the pair still overlaps.
    ~Algorithm() override {
        if (slot_ >= 0) owner_.remove(*this);
    }

    // Bullet asks only while one side is awake.
    void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                          btManifoldResult*) override {
        const bool overlapping = closedFormOverlap(a_, b_);
        // slot_ doubles as the last answer, so an unchanged one leaves the list alone.
        if (overlapping == (slot_ >= 0)) return;
        if (overlapping)
            owner_.add(*this);
        else
            owner_.remove(*this);
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override {
        // 1 means the whole motion is free of impact.
        return 1;
    }
    void getAllContactManifolds(btManifoldArray&) override {}

    const btCollisionObject& a_;
    const btCollisionObject& b_;
    ClosedFormTriggers& owner_;
    std::ptrdiff_t slot_ = -1; // in owner_.overlapping_ while overlapping
};

class ClosedFormTriggers::CreateFunc final : public btCollisionAlgorithmCreateFunc {
public:
    CreateFunc(btCollisionAlgorithmCreateFunc& solid, ClosedFormTriggers& owner) : solid_(solid), owner_(owner) {}

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        const btCollisionObject& objectA = *a->getCollisionObject();
        const btCollisionObject& objectB = *b->getCollisionObject();
        // Solid pairs, and a compound's children (whose shape is not their object's), get Bullet's treatment.
        const bool trigger = !objectA.hasContactResponse() || !objectB.hasContactResponse();
        const bool whole = a->getCollisionShape() == objectA.getCollisionShape() && b->getCollisionShape() == objectB.getCollisionShape();
        if (!trigger || !whole) return solid_.CreateCollisionAlgorithm(info, a, b);
        // Bullet hands an algorithm's memory back to the dispatcher, so it has to come from there.
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
        return new (memory) Algorithm(info, objectA, objectB, owner_);
    }

private:
    btCollisionAlgorithmCreateFunc& solid_;
    ClosedFormTriggers& owner_;
};

ClosedFormTriggers::ClosedFormTriggers() = default;
// Defined here because destroying createFuncs_ needs the complete CreateFunc.
ClosedFormTriggers::~ClosedFormTriggers() = default;

void ClosedFormTriggers::install(btCollisionConfiguration& configuration, btCollisionDispatcher& dispatcher) {
    for (int a : {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE}) {
        for (int b : {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE}) {
            // The dispatcher looks kinds up in order, so box-sphere and sphere-box each need an
            // entry. It keeps only a plain pointer, and createFuncs_ owns the object.
            createFuncs_.push_back(std::make_unique<CreateFunc>(*configuration.getCollisionAlgorithmCreateFunc(a, b), *this));
            dispatcher.registerCollisionCreateFunc(a, b, createFuncs_.back().get());
        }
    }
}

std::pair<const btCollisionObject*, const btCollisionObject*> ClosedFormTriggers::overlap(std::size_t index) const {
    const Algorithm& pair = *overlapping_[index];
    return {&pair.a_, &pair.b_};
}

void ClosedFormTriggers::add(Algorithm& pair) {
    pair.slot_ = static_cast<std::ptrdiff_t>(overlapping_.size());
    overlapping_.push_back(&pair);
}

// Fills the gap with the last entry: removing P from {P, Q, R} leaves {R, Q}, so indexes change.
// The slot is cleared at the end because, when the pair is itself the last entry, its slot has
// just been written back.
void ClosedFormTriggers::remove(Algorithm& pair) {
    const auto slot = static_cast<std::size_t>(pair.slot_);
    overlapping_[slot] = overlapping_.back();
    overlapping_[slot]->slot_ = static_cast<std::ptrdiff_t>(slot);
    overlapping_.pop_back();
    pair.slot_ = -1;
}

} // namespace engine::detail
