#pragma once
// Whether two objects whose shapes are boxes or spheres overlap, in closed form.
class btCollisionObject;

namespace engine::detail {

bool closedFormOverlap(const btCollisionObject& a, const btCollisionObject& b);

} // namespace engine::detail
