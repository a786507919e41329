/*
 * Describes a collider made from a mesh, as hull or triangles, and looks the mesh up again on each
 * geometry() call.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/geometry/MeshFilter.h"

namespace engine {

void MeshCollider::setConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    geometryChanged();
}

void MeshCollider::setSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Runs even when the same pointer is set again, unlike setConvex.
    geometryChanged();
}

std::shared_ptr<Mesh> MeshCollider::effectiveMesh() const {
    if (mesh_) return mesh_;
    const MeshFilter* filter = gameObject().getComponent<MeshFilter>();
    // May be null; geometry() then carries no mesh and bounds() has zero size.
    return filter ? filter->mesh() : nullptr;
}

ColliderGeometry MeshCollider::geometry() const {
    ColliderGeometry shape;
    shape.kind = convex_ ? ColliderGeometry::Kind::ConvexMesh : ColliderGeometry::Kind::TriangleMesh;
    shape.mesh = effectiveMesh();
    return shape;
}

} // namespace engine
