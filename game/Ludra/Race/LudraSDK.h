#pragma once
// The race feature library's one access point: `LudraSDK::Api().Race` for the race, and a registry
// of pluggable features that hear about the game's events.
#include "Ludra/Race/IFeatureSDK.h"
#include "Ludra/Race/RaceSDK.h"

#include <memory>
#include <vector>

namespace Ludra::Core {

class LudraSDK {
public:
    static LudraSDK& Api();

    RaceSDK Race;

    // Adds a feature once; a second registration of the same one is ignored.
    void RegisterFeature(std::shared_ptr<IFeatureSDK> feature);
    void RaiseEvent(FeaturesEventTypes type) { RaiseEvent(type, 1); }
    // To every registered feature, in the order they registered.
    void RaiseEvent(FeaturesEventTypes type, int amount);

private:
    LudraSDK() = default;

    std::vector<std::shared_ptr<IFeatureSDK>> _features;
};

} // namespace Ludra::Core
