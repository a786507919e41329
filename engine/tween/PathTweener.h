#pragma once
#include "engine/tween/TweenCore.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Transform;
}

namespace engine::detail {

// Moves a transform along straight segments from where it starts through the waypoints, at a steady
// speed along the whole path (the ease shapes the progress over its length).
class PathTweener final : public TweenCore {
public:
    PathTweener(Transform& transform, bool local, std::vector<glm::vec3> waypoints)
        : transform_(transform), local_(local), waypoints_(std::move(waypoints)) {}

protected:
    bool startup() override;
    void render(double loopTime, int loop) override;
    double changeMagnitude() const override { return length_; }

private:
    glm::vec3 pointAt(float distance) const;

    Transform& transform_;
    bool local_;
    std::vector<glm::vec3> waypoints_;
    std::vector<glm::vec3> points_;     // the start, then the waypoints
    std::vector<float> distances_;      // along the path to each point
    float length_ = 0;
};

} // namespace engine::detail
