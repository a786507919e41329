/*
 * Asset data for a list of weapons, each pairing a model template with its tuning numbers and
 * trail colour; both types expose a describe hook for field binding.
 */
#pragma once
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}

class WeaponScriptableObject : public engine::Asset {
public:
    struct Weapon {
        std::shared_ptr<engine::Template> model;
        /* Multipliers default to 1, the neutral factor. */
        float chunkMultiplier = 1.0f;
        float voxelMultiplier = 1.0f;
        float criticalChance = 0.0f;
        engine::Color trailColor{1, 1, 1, 1};

        static void describe(engine::Fields<Weapon>& f);
    };

    std::vector<Weapon> weapons;

    static void describe(engine::Fields<WeaponScriptableObject>& f);
};
