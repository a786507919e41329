/*
 * Offers two helpers that answer through callbacks: a country lookup and a rewarded video. The
 * lookup takes its host from a settings record and calls back only when a country is found. A
 * video request is held in one shared slot, while two SDK listeners note the reward and then the
 * closing of the ad. The callback is run at the closing, after which the request and its listeners
 * are dropped.
 */
#include "Ludra/Race/LudraUtil.h"

#include "engine/content/Fields.h"
#include "engine/content/Records.h"
#include "engine/core/Log.h"
#include "engine/services/Geolocation.h"
#include "engine/services/PublishingSdk.h"

#include <memory>

namespace Ludra::Core {

namespace {

struct GeolocationSettings {
    std::string serviceHost; // empty: no lookup, the flag stays random

    static void describe(engine::Fields<GeolocationSettings>& f) {
        f.field("serviceHost", &GeolocationSettings::serviceHost);
    }
};

// Loaded again for each lookup. A record that cannot be loaded gives an empty host, which turns
// the lookup off just as an empty setting does.
std::string serviceHost() {
    const auto settings = engine::loadRecord<GeolocationSettings>(LudraUtil::SettingsPath);
    return settings ? settings->serviceHost : std::string();
}

// One rewarded video at a time: the listeners of the last request.
struct PendingVideo {
    std::function<void()> onRewarded;
    // Set when the reward is granted and used up when the video closes.
    bool giveReward = false;
    engine::ListenerId granted;
    engine::ListenerId closed;
};

// The slot owns the current request; the SDK listeners hold only weak pointers to it.
std::shared_ptr<PendingVideo>& pendingVideo() {
    static std::shared_ptr<PendingVideo> pending;
    return pending;
}

void forget(const std::shared_ptr<PendingVideo>& video) {
    auto& sdk = engine::PublishingSdk::instance();
    sdk.rewardedVideoGranted.remove(video->granted);
    sdk.adClosed.remove(video->closed);
    // The slot may already hold a newer request, if the reward callback asked for another video.
    // In that case only the old listeners go and the new request stays.
    if (pendingVideo() == video) {
        pendingVideo().reset();
    }
}

} // namespace

void LudraUtil::GetGeoLocationAsync(std::function<void(const std::string&)> onCountryCode) {
    const std::string host = serviceHost();
    if (host.empty()) {
        engine::log::debug("Geolocation: no service host is set; the flag stays as drawn");
        return;
    }
    // The callback is captured by value because the answer may come after this function has
    // returned.
    engine::Geolocation::instance().lookupCountry(host, [onCountryCode](const engine::GeolocationResult& result) {
        using Outcome = engine::GeolocationResult::Outcome;
        switch (result.outcome) {
        case Outcome::Found:
            engine::log::info("Geolocation: country code {}", result.answer->countryCode);
            if (onCountryCode) {
                onCountryCode(result.answer->countryCode);
            }
            break;
        case Outcome::Unreadable:
            // An answer we cannot trust decides nothing: the flag stays as drawn.
            engine::log::error("Geolocation: unreadable answer ({}); the flag stays as drawn", result.error);
            break;
        case Outcome::RequestFailed: engine::log::warn("Can't get country code ({})", result.error); break;
        }
    });
}

void LudraUtil::TryToShowRV(std::string_view placement, std::function<void()> onRewarded) {
    auto& sdk = engine::PublishingSdk::instance();
    // Without a video the callback is never run, and an earlier request stays as it was.
    if (!sdk.isRewardedVideoAvailable()) {
        engine::log::info("No rewarded video available for {}", placement);
        return;
    }
    // A request still waiting is dropped without its reward, so its listeners cannot react to the
    // new video's events.
    if (auto previous = pendingVideo()) {
        forget(previous);
    }
    auto video = std::make_shared<PendingVideo>();
    video->onRewarded = std::move(onRewarded);
    // Weak, so that the listeners don't keep a dropped request alive; once it is gone they do
    // nothing.
    std::weak_ptr<PendingVideo> weak = video;
    video->granted = sdk.rewardedVideoGranted.add([weak](const std::string&) {
        if (auto live = weak.lock()) {
            live->giveReward = true;
        }
    });
    video->closed = sdk.adClosed.add([weak](engine::AdKind kind) {
        auto live = weak.lock();
        // Other kinds of ad closing leave the request waiting.
        if (!live || kind != engine::AdKind::RewardedVideo) {
            return;
        }
        // The reward is paid at the close, not at the grant, so the game's code runs once the ad
        // is gone. A video closed without a grant pays nothing.
        if (live->giveReward && live->onRewarded) {
            // Cleared before the call, so the same grant cannot be paid again if the callback
            // leads back here.
            live->giveReward = false;
            live->onRewarded();
        }
        forget(live);
    });
    // Put in the slot before showing, so that a close reported during the call below finds the
    // request there and clears it.
    pendingVideo() = video;
    sdk.showRewardedVideo(placement);
}

} // namespace Ludra::Core
