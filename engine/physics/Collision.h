#pragma once
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // points from the other collider towards this one
    float separation = 0;   // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision call gets, seen from the receiving side; valid for the duration of the call.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // the other collider's object
    Rigidbody* rigidbody = nullptr;   // the other collider's body, if any
    Transform* transform = nullptr;   // the other body's transform, else the other collider's
    Collider* thisCollider = nullptr;
    std::vector<ContactPoint> contacts; // empty for exit calls
    glm::vec3 relativeVelocity{0.0f};   // this side's velocity minus the other's, before the step
    glm::vec3 impulse{0.0f};            // total impulse the step applied to this side

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

} // namespace engine
