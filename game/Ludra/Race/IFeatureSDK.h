#pragma once
// A feature that plugs into the library's access point. The race does not: it is reached through
// LudraSDK::Race directly, so the game registers none today.
#include "Ludra/Race/FeaturesEventTypes.h"

#include <functional>

namespace Ludra::Core {

class IFeatureSDK {
public:
    virtual ~IFeatureSDK() = default;
    virtual void Initialize() = 0;
    virtual void Start() = 0;
    virtual void AddOnReadyListener(std::function<void()> onReady) = 0;
    virtual void OnEvent(FeaturesEventTypes type, int amount) = 0;
};

} // namespace Ludra::Core
