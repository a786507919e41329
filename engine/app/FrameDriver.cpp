/*
 * Bounds a frame's step between zero and the attached world's maximumDeltaTime; the concrete
 * drivers call it from beginFrame().
 */
#include "engine/app/FrameDriver.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

double FrameDriver::worldStep(double seconds) const {
    const double longest = world_ ? static_cast<double>(world_->clock().maximumDeltaTime) : seconds;
    return std::clamp(seconds, 0.0, longest);
}

} // namespace engine
