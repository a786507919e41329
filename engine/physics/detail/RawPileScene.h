#pragma once
// A pile of boxes on a floor, for bench/physics.cpp: the layout both twins build, and the twin on bare
// Bullet doing what a game on Bullet needs each step (step, read the awake bodies back, diff the
// touching pairs).
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detail {

struct PileLayout {
    std::vector<glm::vec3> boxCenters;
    glm::vec3 boxSize{1.0f};
    float boxMass = 1.0f;
    float friction = 0.6f;     // the colliders' default
    float angularDrag = 0.05f; // the bodies' default
    glm::vec3 floorCenter{0.0f, -0.5f, 0.0f};
    glm::vec3 floorHalf{30.0f, 0.5f, 30.0f};

    // Columns of `height` boxes on a square of `side` × `side`, each box `drop` above the one below.
    static PileLayout columns(int side, int height, float drop);
};

class RawPileScene {
public:
    RawPileScene(const PileLayout& layout, float stepSeconds);
    ~RawPileScene();
    RawPileScene(const RawPileScene&) = delete;
    RawPileScene& operator=(const RawPileScene&) = delete;

    void step();
    std::size_t touchingPairs() const;
    std::uint64_t enters() const;
    std::size_t sleepingBoxes() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace engine::detail
