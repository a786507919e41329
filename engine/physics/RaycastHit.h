#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body, if any
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
    int triangleIndex = -1; // for triangle-mesh colliders

    Transform* transform() const; // the body's transform if any, else the collider's
    explicit operator bool() const { return collider != nullptr; }
};

} // namespace engine
