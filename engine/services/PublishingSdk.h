#pragma once
// The publishing SDK as the game sees it: start-up, remote values, level notices, rewarded videos.
// The game reaches the installed implementation through PublishingSdk::instance().
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class LevelType { Regular, Bonus };
enum class AdKind { RewardedVideo, Interstitial };

// What the ad overlay draws while a rewarded video "plays".
struct ShowingAd {
    std::string placement;
    double secondsLeft = 0;
};

class PublishingSdk {
public:
    virtual ~PublishingSdk() = default;

    // The installed implementation; a LocalPublishingSdk with default options when none was installed.
    static PublishingSdk& instance();
    static bool isInstalled();
    // Replaces the implementation; listeners on the old one are not carried over.
    static void install(std::shared_ptr<PublishingSdk> sdk);
    static void uninstall();

    // Called once, on a later frame than initialize(), never from inside it.
    virtual void setReadyCallback(std::function<void()> onReady) = 0;
    virtual void initialize() = 0;
    virtual bool isReady() const = 0;

    virtual int remoteInt(std::string_view key, int fallback) = 0;

    // `done` (optional) runs on a later frame once the notice is recorded.
    virtual void levelStarted(LevelType type, int number, std::function<void()> done = {}, std::string_view data = {}) = 0;
    virtual void levelCompleted(LevelType type, int number, std::function<void()> done = {}, std::string_view data = {}) = 0;
    virtual void levelRevived(LevelType type, int number, std::function<void()> done = {}, std::string_view data = {}) = 0;

    virtual bool isRewardedVideoAvailable() const = 0;
    // After the video: videoGranted and rewarded (when earned), then adClosed. Ask for availability first.
    virtual void showRewardedVideo(std::string_view placement) = 0;
    virtual std::optional<ShowingAd> showingAd() const = 0;
    // The player turned down the video offered at a level end; `done` runs once the SDK is finished.
    virtual void notifyDeclinedRewardedVideo(std::function<void()> done) = 0;
    virtual void openPrivacyPage() = 0;

    // Real seconds since the last call; the ServicesSystem calls it once per frame.
    virtual void update(double realSeconds) = 0;

    // Listeners; add(owner, fn) ties one to a component's life, remove(id) takes it off.
    Event<const std::string&> rewarded;             // every rewarded video that was earned, with its placement
    Event<const std::string&> rewardedVideoGranted; // same moment, just before `rewarded`
    Event<AdKind> adClosed;                         // every ad that closed, earned or not
};

} // namespace engine
