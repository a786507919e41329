#pragma once
#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}

class WeaponScriptableObject {
public:
    struct Weapon {
        std::shared_ptr<engine::Template> model;
        float chunkMultiplier = 1.0f;
        float voxelMultiplier = 1.0f;
        float criticalChance = 0.0f;
        engine::Color trailColor{1, 1, 1, 1};
    };

    std::vector<Weapon> weapons;
};
