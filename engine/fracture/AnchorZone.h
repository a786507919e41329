#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class FractureRoot;

// A box (in its object's space) whose overlapping fragments hold the rest of a FractureRoot up.
class AnchorZone final : public Component {
public:
    AnchorZone() = default;
    AnchorZone(const glm::vec3& center, const glm::vec3& size) : center(center), size(size) {}

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    // Marks the root's fragments whose bounds overlap the zone as anchored; returns how many.
    int anchorByOverlap(FractureRoot& root) const;

    std::string typeName() const override { return "AnchorZone"; }
};

} // namespace engine
