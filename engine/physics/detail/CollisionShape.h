#pragma once
#include "engine/physics/ColliderGeometry.h"

#include <memory>
#include <vector>

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace engine::detail {

// The Bullet shape of one collider at one scale, with the storage a triangle mesh needs.
class CollisionShape {
public:
    // `allowConcave` false turns a triangle mesh into its hull (dynamic bodies need convex shapes).
    // `reduceHull` false keeps a small convex point set as it is rather than reducing it to the hull's
    // corners: the same hull, cheaper to make, a little dearer to query (see kLooseHullPoints).
    static std::unique_ptr<CollisionShape> build(const ColliderGeometry& geometry, const glm::vec3& scale,
                                                 bool allowConcave, bool reduceHull = true);
    ~CollisionShape();
    CollisionShape(const CollisionShape&) = delete;
    CollisionShape& operator=(const CollisionShape&) = delete;

    btCollisionShape* shape() const { return shape_.get(); }
    // Where the shape's own origin sits in the collider's scaled space (box centre, hull centre...).
    const glm::vec3& offset() const { return offset_; }
    bool convex() const { return convex_; }
    bool empty() const { return empty_; }
    // Half the thinnest dimension: how far the shape may move in a step before it could skip something.
    float minHalfExtent() const { return minHalfExtent_; }

private:
    CollisionShape() = default;
    void buildBox(const ColliderGeometry& geometry, const glm::vec3& scale);
    void buildSphere(const ColliderGeometry& geometry, const glm::vec3& scale);
    void buildCapsule(const ColliderGeometry& geometry, const glm::vec3& scale);
    void buildHull(const Mesh& mesh, const glm::vec3& scale, bool reduce);
    void buildTriangleMesh(const Mesh& mesh, const glm::vec3& scale);
    void buildEmpty();
    void measure();

    std::unique_ptr<btCollisionShape> shape_;
    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    glm::vec3 offset_{0.0f};
    float minHalfExtent_ = 0;
    bool convex_ = true;
    bool empty_ = false;
};

} // namespace engine::detail
