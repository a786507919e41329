/*
 * Turns a collider's geometry and scale into a Bullet shape with the scale baked in. build() picks
 * a builder by kind, which sets shape_ and, for shapes built around their own centre, the offset_
 * of that centre. measure() runs last because it reads the finished shape. A mesh becomes a
 * triangle mesh, a convex hull or, with no vertices, an empty shape.
 */
#include "engine/physics/detail/CollisionShape.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <limits>

namespace engine::detail {
namespace {

// Bullet's default 0.04 margin would swell a 0.1-unit voxel chunk by 80%.
constexpr float kHullMargin = 0.005f;
constexpr float kBoxMargin = 0.04f;
// Keeps box extents and the radii of spheres and capsules above zero when a size or scale is zero.
constexpr float kSmallest = 1e-4f;
// Up to this many points a hull may keep its inner points: reducing it to its corners costs tens of
// microseconds (too much for a piece rebuilt on every hit), while a query's support search over the
// points stays a few dozen nanoseconds.
constexpr std::size_t kLooseHullPoints = 512;

float largestAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

} // namespace

// A triangle mesh keeps its triangles only if allowConcave is set; otherwise its hull stands in.
// Hulls of more than 512 points are reduced even without reduceHull.
std::unique_ptr<CollisionShape> CollisionShape::build(const ColliderGeometry& geometry, const glm::vec3& scale,
                                                      bool allowConcave, bool reduceHull) {
    std::unique_ptr<CollisionShape> built(new CollisionShape());
    switch (geometry.kind) {
    case ColliderGeometry::Kind::Box: built->buildBox(geometry, scale); break;
    case ColliderGeometry::Kind::Sphere: built->buildSphere(geometry, scale); break;
    case ColliderGeometry::Kind::Capsule: built->buildCapsule(geometry, scale); break;
    case ColliderGeometry::Kind::ConvexMesh:
    case ColliderGeometry::Kind::TriangleMesh: {
        const Mesh* mesh = geometry.mesh.get();
        if (!mesh || mesh->vertices.empty()) {
            built->buildEmpty();
        } else if (geometry.kind == ColliderGeometry::Kind::TriangleMesh && allowConcave) {
            built->buildTriangleMesh(*mesh, scale);
        } else {
            built->buildHull(*mesh, scale, reduceHull || mesh->vertices.size() > kLooseHullPoints);
        }
        break;
    }
    }
    built->measure();
    return built;
}

CollisionShape::~CollisionShape() = default;

void CollisionShape::buildBox(const ColliderGeometry& geometry, const glm::vec3& scale) {
    // The absolute value lets a mirrored scale work: size 2 at scale -1.5 gives a half extent of
    // 1.5.
    const glm::vec3 half = glm::max(glm::abs(geometry.size * scale) * 0.5f, glm::vec3(kSmallest));
    auto box = std::make_unique<btBoxShape>(toBullet(half));
    // The box margin lies inside its extents; a thin box needs a thinner margin.
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    shape_ = std::move(box);
    offset_ = geometry.center * scale;
}

void CollisionShape::buildSphere(const ColliderGeometry& geometry, const glm::vec3& scale) {
    // Scale (1, -3, 2) turns a radius of 0.5 into 1.5, while the centre is still scaled per axis.
    const float factor = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    shape_ = std::make_unique<btSphereShape>(std::max(geometry.radius * factor, kSmallest));
    offset_ = geometry.center * scale;
}

void CollisionShape::buildCapsule(const ColliderGeometry& geometry, const glm::vec3& scale) {
    // 0, 1 and 2 lay the capsule along x, y and z; its radius follows the larger scale of the
    // other two axes.
    const int axis = std::clamp(geometry.direction, 0, 2);
    const float radialScale = axis == 0 ? largestAbs(scale.y, scale.z)
                              : axis == 1 ? largestAbs(scale.x, scale.z)
                                          : largestAbs(scale.x, scale.y);
    const float radius = std::max(geometry.radius * radialScale, kSmallest);
    const float length = std::abs(geometry.height * scale[axis]);
    // The height includes both caps, but Bullet wants the distance between their centres: height 2
    // and radius 0.5 give 1. A height below the diameter gives 0, which is a sphere.
    const float cylinder = std::max(0.0f, length - 2.0f * radius);
    if (axis == 0)
        shape_ = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    else if (axis == 1)
        shape_ = std::make_unique<btCapsuleShape>(radius, cylinder);
    else
        shape_ = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    offset_ = geometry.center * scale;
}

// Needs at least one vertex, which build() checks; without one the bounds would stay at their
// extreme starting values.
void CollisionShape::buildHull(const Mesh& mesh, const glm::vec3& scale, bool reduce) {
    // Centred on its bounds so a dynamic body turns about the middle of the piece, not the mesh origin.
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& vertex : mesh.vertices) {
        low = glm::min(low, vertex * scale);
        high = glm::max(high, vertex * scale);
    }
    // Vertices with x from 1 to 3 give an offset of 2 and hull points from -1 to 1.
    offset_ = (low + high) * 0.5f;
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& vertex : mesh.vertices) hull->addPoint(toBullet(vertex * scale - offset_), false);
    hull->recalcLocalAabb();
    if (reduce) hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    shape_ = std::move(hull);
}

void CollisionShape::buildTriangleMesh(const Mesh& mesh, const glm::vec3& scale) {
    // Indices that do not fill a last triangle are dropped: 8 indices make 2 triangles.
    const std::size_t triangleCount = mesh.indices.size() / 3;
    if (triangleCount == 0) {
        buildEmpty();
        return;
    }
    // Bullet reads these arrays in place, so they are members and must not be resized or freed
    // while the shape is in use.
    vertices_.reserve(mesh.vertices.size() * 3);
    for (const glm::vec3& vertex : mesh.vertices) {
        const glm::vec3 scaled = vertex * scale;
        vertices_.insert(vertices_.end(), {scaled.x, scaled.y, scaled.z});
    }
    const auto vertexCount = static_cast<int>(mesh.vertices.size());
    indices_.reserve(triangleCount * 3);
    for (std::size_t i = 0; i < triangleCount * 3; ++i) {
        const auto index = static_cast<int>(mesh.indices[i]);
        // An index at or past the vertex count falls back to vertex 0.
        indices_.push_back(index < vertexCount ? index : 0);
    }
    triangles_ = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(triangleCount), indices_.data(),
                                                              3 * static_cast<int>(sizeof(int)), vertexCount,
                                                              vertices_.data(), 3 * static_cast<int>(sizeof(float)));
    shape_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
    convex_ = false;
}

void CollisionShape::buildEmpty() {
    // Collides with nothing, but leaves shape_ set, so a missing mesh does not mean a null shape.
    shape_ = std::make_unique<btEmptyShape>();
    convex_ = false;
    empty_ = true;
}

void CollisionShape::measure() {
    // An empty shape has no real size to measure, so it gets the smallest one.
    if (empty_) {
        minHalfExtent_ = kSmallest;
        return;
    }
    btVector3 low, high;
    shape_->getAabb(btTransform::getIdentity(), low, high);
    const glm::vec3 half = fromBullet(high - low) * 0.5f;
    // Half the thinnest side of the bounds: a box of 2 x 1 x 0.2 gives 0.1.
    minHalfExtent_ = std::max(kSmallest, std::min({half.x, half.y, half.z}));
}

} // namespace engine::detail
