#pragma once
// Trigger pairs of boxes and spheres: whether they overlap is all a trigger needs, and these shapes
// answer it in closed form, far cheaper than the contact manifold Bullet would build each step. The
// answer lives with the broadphase pair (as a collision algorithm of ours), so it stands while both
// sides sleep and costs nothing then. Bullet's types are only declared here.
#include <memory>
#include <utility>
#include <vector>

class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;

namespace engine::detail {

class ClosedFormTriggers {
public:
    ClosedFormTriggers();
    ~ClosedFormTriggers();
    ClosedFormTriggers(const ClosedFormTriggers&) = delete;
    ClosedFormTriggers& operator=(const ClosedFormTriggers&) = delete;

    // Takes over the box and sphere pairs of `dispatcher`, passing solid pairs on to what
    // `configuration` makes for them. Both must outlive this.
    void install(btCollisionConfiguration& configuration, btCollisionDispatcher& dispatcher);

    // The trigger pairs overlapping as last tested.
    std::size_t overlapCount() const { return overlapping_.size(); }
    std::pair<const btCollisionObject*, const btCollisionObject*> overlap(std::size_t index) const;

private:
    class Algorithm;
    class CreateFunc;
    void add(Algorithm& pair);
    void remove(Algorithm& pair);

    std::vector<std::unique_ptr<CreateFunc>> createFuncs_;
    std::vector<Algorithm*> overlapping_;
};

} // namespace engine::detail
