#pragma once
// The publishing SDK played locally: remote values from content/config/remote.json and --remote,
// level notices and ad results written to analytics.jsonl, rewarded videos chosen by --ads.
#include "engine/services/PublishingSdk.h"
#include "engine/services/RemoteValues.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {


enum class AdsMode {
    Watch, // available; shown for a moment, then rewarded
    Skip,  // available; closed without a reward
    None,  // never available
};
std::optional<AdsMode> adsModeFromName(std::string_view name); // "watch", "skip", "none"

struct LocalPublishingOptions {
    std::map<std::string, int> remoteOverrides;
    AdsMode ads = AdsMode::Watch;
    // How long the overlay shows an ad, in real seconds. 0 settles it inside showRewardedVideo (headless).
    double adSeconds = 1.5;
    // Real seconds from initialize() to the ready callback (at least one frame later); nullopt: never.
    std::optional<double> readyDelaySeconds = 0.1;
    std::string remoteConfigPath = "config/remote.json";
};

class LocalPublishingSdk : public PublishingSdk {
public:
    explicit LocalPublishingSdk(LocalPublishingOptions options = {});

    void setReadyCallback(std::function<void()> onReady) override;
    void initialize() override;
    bool isReady() const override { return readyCalled_; }

    int remoteInt(std::string_view key, int fallback) override;

    void levelStarted(LevelType type, int number, std::function<void()> done = {}, std::string_view data = {}) override;
    void levelCompleted(LevelType type, int number, std::function<void()> done = {}, std::string_view data = {}) override;
    void levelRevived(LevelType type, int number, std::function<void()> done = {}, std::string_view data = {}) override;

    bool isRewardedVideoAvailable() const override { return options_.ads != AdsMode::None; }
    void showRewardedVideo(std::string_view placement) override;
    std::optional<ShowingAd> showingAd() const override { return showing_; }
    void notifyDeclinedRewardedVideo(std::function<void()> done) override;
    void openPrivacyPage() override;

    void update(double realSeconds) override;

    AdsMode adsMode() const { return options_.ads; }
    void setAdsMode(AdsMode mode) { options_.ads = mode; }

private:
    void levelNotice(const char* event, LevelType type, int number, std::function<void()> done, std::string_view data);
    void finishAd();
    // Runs `call` on a later frame (with no world: at the next update).
    void later(std::function<void()> call);
    void runDeferred();
    void advanceReadyTimer(double realSeconds);
    bool onLaterFrame() const;

    LocalPublishingOptions options_;
    std::optional<RemoteValues> remote_;
    std::function<void()> onReady_;
    bool initialized_ = false;
    bool readyCalled_ = false;
    long initializedFrame_ = -1;
    double sinceInitialize_ = 0;
    std::optional<ShowingAd> showing_;
    struct Deferred {
        long frame; // issued on this frame (-1: no world); runs on a later one
        std::function<void()> call;
    };
    std::vector<Deferred> deferred_;
};

} // namespace engine
