/*
 * Finds which points of a regular grid are touched by colliders, by asking the physics engine
 * about one box per point. SampleShape passes an object's mesh to VoxelizeMesh, which returns the
 * points with the origin that PointToPosition needs to place them again. CubesAround collects the
 * cubes near such a position. Nothing is kept between calls, so the caller must hold on to the
 * origin and use the same half size throughout.
 */
#include "LevelEnd/Monster/VoxelizeUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

#include <cmath>

VoxelizeUtils::Sample VoxelizeUtils::VoxelizeMesh(engine::MeshFilter& meshFilter, const Grid& grid) {
    engine::GameObject& object = meshFilter.gameObject();
    auto* collider = object.getComponent<engine::MeshCollider>();
    if (!collider) collider = &object.addComponent<engine::MeshCollider>(meshFilter.mesh());

    Sample sample;
    const engine::Bounds box = collider->bounds();
    sample.localOrigin = object.transform().inverseTransformPoint(box.center - box.extents);
    // Rounded up and used on both sides of zero: 2.5 cells give 3, so x runs from -3 to 2, six
    // steps.
    const int nX = static_cast<int>(std::ceil(grid.cells.x));
    const int nY = static_cast<int>(std::ceil(grid.cells.y));
    const int nZ = static_cast<int>(std::ceil(grid.cells.z));
    engine::log::debug("{}", nX);
    const float h = grid.halfSize;
    // Lets the overlap tests below see objects where their transforms stand now.
    engine::Physics::syncTransforms();
    for (int x = -nX; x < nX; ++x)
        for (int z = -nZ; z < nZ; ++z)
            for (int y = -nY; y < nY; ++y) {
                // As authored: the box's long half-extent is drawn afresh for every point.
                const float r = engine::Random::range(1.0f, h);
                const glm::ivec3 point(x, y, z);
                const glm::vec3 position = PointToPosition(object.transform(), sample.localOrigin, h, point);
                if (engine::Physics::checkBox(position, glm::vec3(r, h, h), engine::math::identity(), grid.layerMask))
                    sample.gridPoints.push_back(point);
            }
    return sample;
}

glm::vec3 VoxelizeUtils::PointToPosition(const engine::Transform& transform, const glm::vec3& localOrigin,
                                         float halfSize, const glm::ivec3& point) {
    const float h = halfSize;
    // The centre of the cell, not its corner: with h = 0.1, point 0 lies at 0.1 and point -1 at
    // -0.1, so cells 0.2 wide meet without gaps.
    const glm::vec3 local = glm::vec3(h) + 2.0f * h * glm::vec3(point);
    return transform.transformPoint(local) + localOrigin;
}

void VoxelizeUtils::SampleShape(engine::GameObject& object, const Grid& grid, glm::vec3& localOrigin,
                                std::vector<glm::ivec3>& gridPoints) {
    auto* shape = object.getComponent<engine::MeshFilter>();
    if (!shape) return;
    Sample sample = VoxelizeMesh(*shape, grid);
    localOrigin = sample.localOrigin;
    gridPoints = std::move(sample.gridPoints);
}

std::vector<engine::GameObject*> VoxelizeUtils::CubesAround(const glm::vec3& at, const Grid& grid, const engine::GameObject& shape) {
    std::vector<engine::GameObject*> cubes;
    // A half-extent of one whole cube, so the box also reaches into the neighbouring cells: for
    // cubes lying on the grid, 3 per axis and up to 27 in all.
    const float reach = 2.0f * grid.halfSize;
    for (engine::Collider* collider : engine::Physics::overlapBox(at, glm::vec3(reach), engine::math::identity(), grid.layerMask)) {
        engine::GameObject& cube = collider->gameObject();
        if (cube.isDestroyQueued() || &cube == &shape || !cube.getComponent<engine::MeshFilter>()) continue;
        cubes.push_back(&cube);
    }
    return cubes;
}
