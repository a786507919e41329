/*
 * Connects an offer to the publishing SDK: asks whether a video is ready, shows it, and passes
 * rewards to OnRewarded while the component is enabled.
 */
#include "Project/Offers/RewardedOffer.h"

#include "engine/services/PublishingSdk.h"

bool RewardedOffer::VideoAvailable() { return engine::PublishingSdk::instance().isRewardedVideoAvailable(); }

bool RewardedOffer::ShowVideo(std::string_view placement) {
    engine::PublishingSdk& sdk = engine::PublishingSdk::instance();
    if (!sdk.isRewardedVideoAvailable()) return false;
    sdk.showRewardedVideo(placement);
    return true;
}

void RewardedOffer::onEnable() {
    engine::PublishingSdk& sdk = engine::PublishingSdk::instance();
    // A second registration on the same SDK would deliver one reward twice.
    if (_listener && _sdk == &sdk) return;
    _sdk = &sdk;
    _listener = sdk.rewarded.add(*this, [this](const std::string& placement) { OnRewarded(placement); });
}

void RewardedOffer::onDisable() {
    if (!_listener) return;
    engine::PublishingSdk& sdk = engine::PublishingSdk::instance();
    // An id given out by a former SDK means nothing to the current one, so it is only forgotten.
    if (_sdk == &sdk) sdk.rewarded.remove(_listener);
    _listener = {};
    _sdk = nullptr;
}
