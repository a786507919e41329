/*
 * Anchors the fragments of a root that a box placed in the scene reaches. The zone's corners are
 * carried into the root's space and wrapped in an axis-aligned box there, which is compared with
 * the bounds recorded while the root was initialised. The root therefore has to take its pieces
 * first: with none, the result is 0.
 */
#include "engine/fracture/AnchorZone.h"

#include "engine/core/GameObject.h"
#include "engine/fracture/FractureRoot.h"
#include "engine/fracture/Fragment.h"

#include <limits>

namespace engine {

int AnchorZone::anchorByOverlap(FractureRoot& root) const {
    // The zone's box, taken into the root's space (where the fragment bounds live).
    const glm::mat4 toRoot = root.transform().worldToLocalMatrix() * transform().localToWorldMatrix();
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // Bits 0 to 2 pick the sign on x, y and z: corner 5 is (+x, -y, +z).
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local = center + glm::vec3((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                                   (corner & 4) ? half.z : -half.z);
        const glm::vec3 point = math::transformPoint(toRoot, local);
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    int anchored = 0;
    for (int index = 0; index < root.fragmentCount(); ++index) {
        Fragment* fragment = root.fragment(index);
        if (!fragment) continue;
        const FragmentGraph::Box& box = root.fragmentBounds(index);
        const bool overlaps = box.low.x <= high.x && low.x <= box.high.x && box.low.y <= high.y && low.y <= box.high.y &&
                              box.low.z <= high.z && low.z <= box.high.z;
        if (!overlaps) continue;
        fragment->setAnchored(true);
        ++anchored;
    }
    return anchored;
}

} // namespace engine
