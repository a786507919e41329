/*
 * Moves a transform along a polyline at a distance proportional to the eased progress. startup
 * fixes the points and their running distances from the position at that moment; render turns
 * progress into a distance, and pointAt finds the segment holding it.
 */
#include "engine/tween/PathTweener.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace engine::detail {

bool PathTweener::startup() {
    const glm::vec3 start = local_ ? transform_.localPosition() : transform_.position();
    points_.assign(1, start);
    // Relative waypoints all count from the start, not from the waypoint before.
    for (const glm::vec3& waypoint : waypoints_) points_.push_back(options.relative ? start + waypoint : waypoint);
    distances_.assign(1, 0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i)
        distances_.push_back(distances_.back() + glm::length(points_[i] - points_[i - 1]));
    length_ = distances_.back();
    return true;
}

glm::vec3 PathTweener::pointAt(float distance) const {
    if (points_.size() < 2 || length_ <= 0) return points_.back();
    // Past either end (overshooting eases) the path carries on along its first or last segment.
    std::size_t segment = 1;
    while (segment + 1 < points_.size() && distances_[segment] < distance) ++segment;
    // With distances 0, 3, 7, a distance of 5 falls in the second segment: from = 3, segmentLength
    // = 4, blend = 0.5.
    const float from = distances_[segment - 1];
    const float segmentLength = distances_[segment] - from;
    // Coinciding neighbours make a zero-length segment, where a blend of 1 avoids dividing by
    // zero.
    const float blend = segmentLength > 0 ? (distance - from) / segmentLength : 1.0f;
    return points_[segment - 1] + (points_[segment] - points_[segment - 1]) * blend;
}

void PathTweener::render(double loopTime, int loop) {
    const float progress = progressAt(loopTime, loop);
    // A path from x = 0 to x = 4 is shifted by 8 on cycle 2, so it continues from where cycle 1
    // ended.
    const glm::vec3 offset = (points_.back() - points_.front()) * static_cast<float>(cycleOf(loop));
    const glm::vec3 position = pointAt(progress * length_) + offset;
    if (local_)
        transform_.setLocalPosition(position);
    else
        transform_.setPosition(position);
}

} // namespace engine::detail
