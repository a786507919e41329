#pragma once
// The fight's shape for bench/physics.cpp: a monster root of kinematic trigger chunks on one layer,
// dynamic boxes falling onto a static floor, and fast small solid shots moved by their transforms
// through the chunks (swept, and teleported back to the start when they reach the end). The layout
// both twins build, and the twin on bare Bullet doing what a game on Bullet needs each step.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detail {

struct FightLayout {
    glm::vec3 floorCenter{0.0f, -0.5f, 0.0f};
    glm::vec3 floorHalf{40.0f, 0.5f, 40.0f};
    glm::vec3 monsterCenter{0.0f, 1.0f, 20.0f};
    std::vector<glm::vec3> chunkOffsets; // from the monster's centre
    float chunkHalf = 0.25f;
    int monsterLayer = 15;
    std::vector<glm::vec3> boxStarts;
    float boxHalf = 0.5f;
    float boxMass = 1.0f;
    float friction = 0.6f;
    float angularDrag = 0.05f;
    std::vector<glm::vec3> shotStarts;
    float shotHalf = 0.1f;
    float shotSpeed = 200.0f; // along +z
    float shotTravel = 40.0f; // then back to the start

    // A wall of `chunks` chunks (rows of 20), `boxes` falling boxes beside it, `shots` shots aimed through it.
    static FightLayout standard(int chunks, int boxes, int shots);
    // Where a shot is after `step` steps, and whether that step brought it back to the start.
    glm::vec3 shotPosition(std::size_t shot, long step, float stepSeconds) const;
    bool shotRestartsAt(std::size_t shot, long step, float stepSeconds) const;
};

class RawFightScene {
public:
    RawFightScene(const FightLayout& layout, float stepSeconds);
    ~RawFightScene();
    RawFightScene(const RawFightScene&) = delete;
    RawFightScene& operator=(const RawFightScene&) = delete;

    void step();
    std::size_t touchingPairs() const;
    std::uint64_t enters() const;
    // Trigger enters the shots heard (what the game's shots listen for).
    std::uint64_t shotHits() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace engine::detail
