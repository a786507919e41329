#pragma once
#include "engine/core/Layers.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class GameObject;
class MeshFilter;
class Transform;
} // namespace engine

// Samples a shape on a voxel grid laid over its object: which grid points touch it. Knows the grid, not
// the component that keeps it, so the mesh builder can call it without it calling back.
class VoxelizeUtils {
public:
    // The grid: `cells` half-counts along each axis, cubes of `halfSize`, colliders on `layerMask`.
    struct Grid {
        glm::vec3 cells{0.0f};
        float halfSize = 0.1f;
        engine::LayerMask layerMask = engine::Layers::kAllLayers;
    };

    struct Sample {
        glm::vec3 localOrigin{0.0f};
        std::vector<glm::ivec3> gridPoints;
    };

    // Samples the shape's mesh collider (added when missing) on `grid`.
    static Sample VoxelizeMesh(engine::MeshFilter& meshFilter, const Grid& grid);

    // Samples the shape of `object` into `localOrigin` and `gridPoints`; an object without a mesh keeps both.
    static void SampleShape(engine::GameObject& object, const Grid& grid, glm::vec3& localOrigin,
                            std::vector<glm::ivec3>& gridPoints);

    // The authoring cubes a grid point at `at` takes: meshes whose colliders on the grid's layers lie
    // within a cube of it, less the shape's own object and cubes already taken (their removal pending).
    static std::vector<engine::GameObject*> CubesAround(const glm::vec3& at, const Grid& grid, const engine::GameObject& shape);

    // The world position of a grid point on an object placed by `transform`.
    static glm::vec3 PointToPosition(const engine::Transform& transform, const glm::vec3& localOrigin, float halfSize,
                                     const glm::ivec3& point);
};
