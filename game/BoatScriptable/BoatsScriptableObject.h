/*
 * Holds the tuning values of boats as a list of plain records that a config document fills through
 * the describe functions. Template and sprite references are shared pointers, so a record keeps
 * what it refers to alive.
 */
#pragma once
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
// Declarations are enough for the shared_ptr members; code that uses the objects needs the full
// headers.
class Template;
class Sprite;
} // namespace engine

// The boat evolutions, in order of growing money.
class BoatsScriptableObject : public engine::Asset {
public:
    struct Boat {
        float levelEndShootCoolDown = 1.0f;
        int health = 100;
        int power = 0;
        float minMoney = 0.0f;
        float maxMoney = 0.0f;
        // Null by default, like the three other references below.
        std::shared_ptr<engine::Template> boat;
        float tagOffset = 0.0f;
        float mass = 1.0f;
        glm::vec3 cameraOffset{0.0f};
        float canonAOE = 0.0f;
        float chunkAOE = 0.0f;
        std::shared_ptr<engine::Template> projectile;
        std::shared_ptr<engine::Sprite> sprite;
        std::shared_ptr<engine::Sprite> boatSprite;
        std::string boatName;
        float runnerShootingCooldown = 0.5f;
        float runnerShootingDamage = 1.0f;
        float runnerProjectileLifeTime = 1.0f;

        static void describe(engine::Fields<Boat>& f);
    };

    std::vector<Boat> boats;

    static void describe(engine::Fields<BoatsScriptableObject>& f);
};
