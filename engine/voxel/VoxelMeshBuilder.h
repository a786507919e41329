#pragma once
#include "engine/geometry/Mesh.h"
#include "engine/voxel/VoxelModelData.h"

#include <memory>

namespace engine {

// Brightness baked into the vertex colours per face direction, for a crisp look under any light.
struct VoxelShading {
    float top = 1.0f;
    float sideX = 0.85f; // faces looking along ±x
    float sideZ = 0.75f; // faces looking along ±z
    float bottom = 0.6f;
};

// Builds one mesh of a voxel model's visible surface: faces between two filled voxels are dropped, and
// neighbouring faces of one colour in one plane merge into a single quad (greedy meshing), so a model of
// a few hundred voxels stays a few hundred triangles. Flat normals, no UVs, front faces clockwise.
class VoxelMeshBuilder {
public:
    static std::shared_ptr<Mesh> build(const VoxelModelData& model, const VoxelShading& shading = {});
};

} // namespace engine
