#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

#include <vector>

// Gives the finish strip's cubes their numbers: one number per row, from the table of the monster
// being fought.
class LevelCubeManager : public engine::Component {
public:
    struct CubeHealth {
        std::vector<int> health;
        static void describe(engine::Fields<CubeHealth>& f) { f.field("health", &CubeHealth::health); }
    };

    engine::Ref<engine::GameObject> rowParent;
    std::vector<CubeHealth> healths;

    static void describe(engine::Fields<LevelCubeManager>& f);

protected:
    void onStart() override;
};
