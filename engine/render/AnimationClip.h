#pragma once
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct VectorKey {
    float time = 0;
    glm::vec3 value{0.0f};
};

// Keys sorted by time; values between keys are interpolated linearly, outside they hold.
struct VectorCurve {
    std::vector<VectorKey> keys;
    bool empty() const { return keys.empty(); }
    glm::vec3 evaluate(float time) const;
};

// Curves for one transform: the animated object itself (empty path) or a descendant ("Arm/Hand").
struct TransformTrack {
    std::string path;
    VectorCurve position;      // local position
    VectorCurve eulerRotation; // local rotation, degrees
    VectorCurve scale;         // local scale
};

// A call by name at a point of a clip.
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<TransformTrack> tracks;
    std::vector<AnimationEvent> events;
};

} // namespace engine
