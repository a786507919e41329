#pragma once
// The scene bench/physics.cpp runs twice, through our components and through raw Bullet calls, to
// measure what this layer costs. Its shape follows the game's fight: a wall of frozen chunk triggers,
// one chunk freed every few steps to fall on the ground, and fast kinematic shots flying through.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detail {

struct BenchmarkLayout {
    std::vector<glm::vec3> chunkCenters;
    float chunkHalf = 0.25f;
    float chunkMass = 1.0f;
    glm::vec3 groundCenter{0.0f, -0.5f, 0.0f};
    glm::vec3 groundHalf{60.0f, 0.5f, 60.0f};
    std::vector<glm::vec3> shotStarts;
    glm::vec3 shotVelocity{0.0f, 0.0f, 40.0f};
    float shotHalf = 0.1f;
    float shotTravel = 24.0f; // a shot flies this far, then starts again
    int activateEvery = 5;    // steps between two freed chunks

    // A wall of `chunks` chunks (rows of 20) standing on the ground, with `shots` shots aimed through it.
    static BenchmarkLayout monster(int chunks, int shots);
    // The corners of a chunk, centred on its own origin.
    std::vector<glm::vec3> chunkCorners() const;
    // Where a shot is after `step` steps of `stepSeconds`.
    glm::vec3 shotPosition(std::size_t shot, long step, float stepSeconds) const;
    // The chunk freed at this step, or -1.
    int chunkFreedAt(long step) const;
};

// The same scene on bare Bullet, doing what a game on Bullet needs each step: move the shots, free
// chunks, step, read the moving bodies back and diff the touching pairs.
class BulletReferenceScene {
public:
    explicit BulletReferenceScene(const BenchmarkLayout& layout);
    ~BulletReferenceScene();
    BulletReferenceScene(const BulletReferenceScene&) = delete;
    BulletReferenceScene& operator=(const BulletReferenceScene&) = delete;

    void step(float stepSeconds);
    // A closest-hit ray against everything; true on a hit.
    bool raycast(const glm::vec3& from, const glm::vec3& to) const;
    std::size_t touchingPairs() const;
    std::uint64_t enters() const;
    glm::vec3 chunkPosition(std::size_t chunk) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace engine::detail
