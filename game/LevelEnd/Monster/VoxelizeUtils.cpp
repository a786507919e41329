/*
 * Tests a grid of boxes against the physics world and records the grid points where something is
 * touched. It works between components of one object: the mesh collider gives the corner of the
 * shape, and the VoxelizedMesh supplies the settings and receives the results.
 */
#include "LevelEnd/Monster/VoxelizeUtils.h"

#include "LevelEnd/Monster/VoxelizedMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

#include <cmath>

void VoxelizeUtils::VoxelizeMesh(engine::MeshFilter& meshFilter) {
    engine::GameObject& object = meshFilter.gameObject();
    auto* collider = object.getComponent<engine::MeshCollider>();
    if (!collider) collider = &object.addComponent<engine::MeshCollider>(meshFilter.mesh());
    auto* builder = object.getComponent<VoxelizedMesh>();
    if (!builder) return;

    const engine::Bounds box = collider->bounds();
    // The lowest corner of the collider's box. PointToPosition reads it, so it must be set before
    // the loop.
    builder->LocalOrigin = builder->transform().inverseTransformPoint(box.center - box.extents);
    // Bounds count grid steps to each side of zero: 2.5 becomes 3, and x runs from -3 to 2.
    const int nX = static_cast<int>(std::ceil(builder->bounds.x));
    const int nY = static_cast<int>(std::ceil(builder->bounds.y));
    const int nZ = static_cast<int>(std::ceil(builder->bounds.z));
    builder->GridPoints.clear();
    engine::log::debug("{}", nX);
    const float h = builder->HalfSize;
    engine::Physics::syncTransforms();
    for (int x = -nX; x < nX; ++x)
        for (int z = -nZ; z < nZ; ++z)
            for (int y = -nY; y < nY; ++y) {
                // As authored: the box's long half-extent is drawn afresh for every point.
                const float r = engine::Random::range(1.0f, h);
                const glm::ivec3 point(x, y, z);
                // Whatever lies on the layer mask counts, not just the shape itself.
                if (engine::Physics::checkBox(builder->PointToPosition(point), glm::vec3(r, h, h), engine::math::identity(),
                                              builder->layerMask))
                    builder->GridPoints.push_back(point);
            }
}
