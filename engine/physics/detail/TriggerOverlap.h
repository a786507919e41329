#pragma once
// Trigger pairs of boxes and spheres: whether they overlap is all a trigger needs, and these shapes
// answer it in closed form, far cheaper than the contact manifold Bullet would build each step.
class btCollisionObject;

namespace engine::detail {

bool hasClosedFormOverlap(const btCollisionObject& a, const btCollisionObject& b);
bool closedFormOverlap(const btCollisionObject& a, const btCollisionObject& b);

} // namespace engine::detail
