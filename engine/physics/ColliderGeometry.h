#pragma once
#include "engine/core/Math.h"
#include "engine/geometry/Mesh.h"

#include <memory>

namespace engine {

// The shape of a collider in its own object's space, before the object's scale: what each collider
// type describes and what the physics world turns into a collision shape.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};       // box
    float radius = 0.5f;        // sphere, capsule
    float height = 2.0f;        // capsule, caps included
    int direction = 1;          // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const Mesh> mesh; // mesh kinds

    bool isMesh() const { return kind == Kind::ConvexMesh || kind == Kind::TriangleMesh; }
    bool isConvex() const { return kind != Kind::TriangleMesh; }
};

} // namespace engine
