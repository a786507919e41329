#pragma once

namespace engine {
class MeshFilter;
}

// Samples a shape on the grid of the VoxelizedMesh on the same object: which grid points touch it.
class VoxelizeUtils {
public:
    // Fills the builder's LocalOrigin and GridPoints from the shape's mesh collider (added when missing).
    static void VoxelizeMesh(engine::MeshFilter& meshFilter);
};
