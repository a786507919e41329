/*
 * Tests two collision objects for overlap with direct geometry instead of Bullet's contact
 * generation. The shape types pick a box-box, sphere-box or sphere-sphere test, fed with
 * world-space data read from the objects.
 */
#include "engine/physics/detail/TriggerOverlap.h"

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/OverlapTests.h"

#include <btBulletCollisionCommon.h>

namespace engine::detail {
namespace {

OrientedBox boxOf(const btCollisionObject& object) {
    // The cast is unchecked, so the caller must already know the shape is a box.
    const auto& box = static_cast<const btBoxShape&>(*object.getCollisionShape());
    const btMatrix3x3& basis = object.getWorldTransform().getBasis();
    glm::mat3 axes;
    // The columns of the rotation are the box's own axes in world space.
    for (int column = 0; column < 3; ++column) axes[column] = fromBullet(basis.getColumn(column));
    return {fromBullet(object.getWorldTransform().getOrigin()), fromBullet(box.getHalfExtentsWithMargin()), axes};
}

float radiusOf(const btCollisionObject& object) {
    return static_cast<const btSphereShape&>(*object.getCollisionShape()).getRadius();
}

} // namespace

// A shape that is not a box is treated as a sphere, so pass no other kinds.
bool closedFormOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const bool boxA = a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const bool boxB = b.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (boxA && boxB) return boxesOverlap(boxOf(a), boxOf(b));
    if (!boxA && boxB) return sphereOverlapsBox(fromBullet(a.getWorldTransform().getOrigin()), radiusOf(a), boxOf(b));
    if (boxA && !boxB) return sphereOverlapsBox(fromBullet(b.getWorldTransform().getOrigin()), radiusOf(b), boxOf(a));
    const float reach = radiusOf(a) + radiusOf(b);
    // Squares avoid a root, and touching counts: radii 1 and 2 with centres 3 apart give 9 <= 9.
    return (a.getWorldTransform().getOrigin() - b.getWorldTransform().getOrigin()).length2() <= reach * reach;
}

} // namespace engine::detail
