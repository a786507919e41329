#pragma once
#include "engine/content/DescribeType.h"
#include "engine/physics/Collider.h"

#include <memory>

namespace engine {

// A collider built from a mesh: the one given with setSharedMesh, else the object's MeshFilter mesh
// at the time the shape is built. Convex colliders use the hull of the vertices; the others keep
// the triangles and only ever stay static or kinematic (a dynamic body gets the hull instead).
// Edits of the mesh (Mesh::version) rebuild the shape at the next physics step.
class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<Mesh> mesh, bool convex = false) : mesh_(std::move(mesh)), convex_(convex) {}

    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // The explicit mesh, if one was given.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh);
    // The mesh the shape is built from (explicit one, else the MeshFilter's).
    std::shared_ptr<Mesh> effectiveMesh() const;

    ColliderGeometry geometry() const override;
    std::string typeName() const override { return "MeshCollider"; }

private:
    std::shared_ptr<Mesh> mesh_;
    bool convex_ = false;
};
void describeType(Fields<MeshCollider>& fields); // in PhysicsRegistration.cpp

} // namespace engine
