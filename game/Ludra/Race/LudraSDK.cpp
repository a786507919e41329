/*
 * Holds the library's single instance, created on the first Api() call, and passes game events to
 * the registered features. A null feature is ignored.
 */
#include "Ludra/Race/LudraSDK.h"

#include "engine/core/Guard.h"

#include <algorithm>

namespace Ludra::Core {

LudraSDK& LudraSDK::Api() {
    static LudraSDK api;
    return api;
}

void LudraSDK::RegisterFeature(std::shared_ptr<IFeatureSDK> feature) {
    if (!feature || std::find(_features.begin(), _features.end(), feature) != _features.end()) {
        return;
    }
    _features.push_back(std::move(feature));
}

void LudraSDK::RaiseEvent(FeaturesEventTypes type, int amount) {
    // Loops over a copy, so a feature may register another while handling the event; the newcomer
    // hears only later events.
    const auto features = _features;
    for (const auto& feature : features) {
        engine::guardedCall("feature event", [&] { feature->OnEvent(type, amount); });
    }
}

} // namespace Ludra::Core
