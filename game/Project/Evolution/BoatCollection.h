#pragma once
#include "BoatScriptable/BoatsScriptableObject.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string>

namespace engine {
class Template;
}

class EvolutionManager;

// The collection screen: a tile for every boat tier and one more, those reached ("Boat" + tier in the
// settings store) with the boat's name and picture, the others locked. It lives on an active object
// so that it marks every tier the boat reaches, whether the screen is open or not.
class BoatCollection : public engine::Component {
public:
    static constexpr const char* kReachedKeyPrefix = "Boat";

    engine::Ref<engine::GameObject> content;
    std::shared_ptr<engine::Template> unlockedBoat;
    std::shared_ptr<engine::Template> lockedBoat;

    void OpenBoat(const BoatsScriptableObject::Boat& boat);
    // Lays the tiles out anew from the settings store.
    void BuildTiles();

    static bool Reached(int power);
    static std::string TierLabel(int power) { return "Tier " + std::to_string(power + 1); }

    static void describe(engine::Fields<BoatCollection>& f);

protected:
    void onCreate() override;
    void onStart() override;

private:
    engine::Ref<EvolutionManager> _evolutionManager;
};
