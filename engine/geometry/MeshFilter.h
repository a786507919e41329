#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"

#include <memory>

namespace engine {

// Holds the mesh an object is drawn (and may be collided) with. Several filters may share one mesh.
class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        ++changeCount_;
        Mesh::countChange();
    }
    // Bumped when a different mesh is assigned (edits of the mesh itself bump Mesh::version()).
    std::uint64_t changeCount() const { return changeCount_; }

    std::string typeName() const override { return "MeshFilter"; }

private:
    std::shared_ptr<Mesh> mesh_;
    std::uint64_t changeCount_ = 0;
};
void describeType(Fields<MeshFilter>& fields); // in GeometryRegistration.cpp

} // namespace engine
