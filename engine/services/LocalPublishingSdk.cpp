/*
 * Plays the publishing SDK's part inside the game process. Notices and ad results are written to
 * the analytics log at once, while the callbacks that answer them wait in a queue for a later
 * frame. Everything timed advances in update(): first the ready delay, then the ad being shown,
 * then the queue. Work that needs those updates asks ServicesSystem to install itself in the
 * current world.
 */
#include "engine/services/LocalPublishingSdk.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/ServicesSystem.h"

namespace engine {
namespace {

const char* levelTypeName(LevelType type) { return type == LevelType::Bonus ? "bonus" : "regular"; }

// World frame numbers are compared to tell "later" from "now"; -1 stands for no world and makes a
// wait end at the next check.
long currentFrame() { return World::hasCurrent() ? World::current().clock().frameCount : -1; }

} // namespace

std::optional<AdsMode> adsModeFromName(std::string_view name) {
    if (name == "watch") return AdsMode::Watch;
    if (name == "skip") return AdsMode::Skip;
    if (name == "none") return AdsMode::None;
    return std::nullopt;
}

LocalPublishingSdk::LocalPublishingSdk(LocalPublishingOptions options) : options_(std::move(options)) {}

void LocalPublishingSdk::setReadyCallback(std::function<void()> onReady) {
    onReady_ = std::move(onReady);
    // A callback set after the SDK became ready still hears about it, on a later frame.
    if (readyCalled_ && onReady_) later(onReady_);
}

void LocalPublishingSdk::initialize() {
    if (initialized_) {
        log::warn("Publishing SDK: initialize() called again; ignored");
        return;
    }
    initialized_ = true;
    initializedFrame_ = currentFrame();
    sinceInitialize_ = 0;
    // remoteInt() may have loaded the values before initialisation; they are read once and kept,
    // so both paths see the same set.
    if (!remote_) remote_ = RemoteValues::load(options_.remoteConfigPath, options_.remoteOverrides);
    log::info("Publishing SDK: initialising (ads: {})",
              options_.ads == AdsMode::Watch ? "watch" : options_.ads == AdsMode::Skip ? "skip" : "none");
    ServicesSystem::ensureInstalled();
}

int LocalPublishingSdk::remoteInt(std::string_view key, int fallback) {
    if (!remote_) remote_ = RemoteValues::load(options_.remoteConfigPath, options_.remoteOverrides);
    return remote_->get(key, fallback);
}

void LocalPublishingSdk::levelStarted(LevelType type, int number, std::function<void()> done, std::string_view data) {
    levelNotice("level_started", type, number, std::move(done), data);
}

void LocalPublishingSdk::levelCompleted(LevelType type, int number, std::function<void()> done, std::string_view data) {
    levelNotice("level_completed", type, number, std::move(done), data);
}

void LocalPublishingSdk::levelRevived(LevelType type, int number, std::function<void()> done, std::string_view data) {
    levelNotice("level_revived", type, number, std::move(done), data);
}

// The notice is logged and appended before `done` is queued, so the callback never runs ahead of
// its record or inside the caller's own call.
void LocalPublishingSdk::levelNotice(const char* event, LevelType type, int number, std::function<void()> done,
                                     std::string_view data) {
    log::info("Publishing SDK: {} {} {}", event, levelTypeName(type), number);
    JsonValue line = JsonValue::Object{{"event", event}, {"type", levelTypeName(type)}, {"level", number}};
    if (!data.empty()) line.set("data", data);
    AnalyticsLog::append(std::move(line));
    if (done) later(std::move(done));
}

void LocalPublishingSdk::showRewardedVideo(std::string_view placement) {
    // One ad at a time: a second request is dropped without raising any event, and the running ad
    // keeps its placement and remaining time.
    if (showing_) {
        log::warn("Publishing SDK: '{}' asked for a rewarded video while '{}' is showing; ignored", placement,
                  showing_->placement);
        return;
    }
    if (!isRewardedVideoAvailable()) {
        log::warn("Publishing SDK: no rewarded video available for '{}'", placement);
        AnalyticsLog::append(JsonValue::Object{{"event", "rewarded_video"}, {"placement", placement}, {"result", "unavailable"}});
        // The close event is raised even though nothing was shown, so a listener waiting for it
        // can carry on.
        adClosed.raise(AdKind::RewardedVideo);
        return;
    }
    log::info("Publishing SDK: showing a rewarded video for '{}'", placement);
    showing_ = ShowingAd{std::string(placement), options_.adSeconds};
    if (options_.adSeconds <= 0) {
        finishAd();
        return;
    }
    ServicesSystem::ensureInstalled();
}

// Settles the ad. The mode is read here rather than when the ad began, so setAdsMode() during the
// ad decides whether it is rewarded.
void LocalPublishingSdk::finishAd() {
    // Taken out before the reset destroys it; the listeners receive a reference to this local,
    // which stays valid even if one of them starts another video.
    const std::string placement = std::move(showing_->placement);
    showing_.reset(); // listeners may ask for the next video at once
    const bool earned = options_.ads == AdsMode::Watch;
    AnalyticsLog::append(JsonValue::Object{
        {"event", "rewarded_video"}, {"placement", placement}, {"result", earned ? "watched" : "skipped"}});
    if (earned) {
        rewardedVideoGranted.raise(placement);
        rewarded.raise(placement);
    }
    adClosed.raise(AdKind::RewardedVideo);
}

void LocalPublishingSdk::notifyDeclinedRewardedVideo(std::function<void()> done) {
    log::info("Publishing SDK: rewarded video declined");
    AnalyticsLog::append(JsonValue::Object{{"event", "rewarded_video_declined"}});
    if (done) later(std::move(done));
}

void LocalPublishingSdk::openPrivacyPage() { log::info("Publishing SDK: privacy page opened"); }

void LocalPublishingSdk::update(double realSeconds) {
    advanceReadyTimer(realSeconds);
    if (showing_) {
        // With the default 1.5 seconds and updates of 0.5, the ad closes on the third update.
        showing_->secondsLeft -= realSeconds;
        if (showing_->secondsLeft <= 0) finishAd();
    }
    runDeferred();
}

void LocalPublishingSdk::advanceReadyTimer(double realSeconds) {
    // Time starts counting only on a frame after initialize(), so even a delay of 0 cannot make
    // the SDK ready within the same frame.
    if (!initialized_ || readyCalled_ || !options_.readyDelaySeconds || !onLaterFrame()) return;
    sinceInitialize_ += realSeconds;
    // Summed frame times can land a hair under the delay; the tolerance lets 0.0999999999 count as
    // 0.1.
    if (sinceInitialize_ + 1e-9 < *options_.readyDelaySeconds) return;
    // Set before the callback runs, so isReady() is already true inside it and the timer cannot
    // fire twice.
    readyCalled_ = true;
    log::info("Publishing SDK: ready");
    if (onReady_) guardedCall("publishing SDK ready callback", onReady_);
}

bool LocalPublishingSdk::onLaterFrame() const { return initializedFrame_ < 0 || currentFrame() > initializedFrame_; }

void LocalPublishingSdk::later(std::function<void()> call) {
    deferred_.push_back({currentFrame(), std::move(call)});
    ServicesSystem::ensureInstalled();
}

// Due entries are moved out of the queue before any of them runs, because a callback may call
// later() and grow `deferred_`. What it adds is not part of this pass.
void LocalPublishingSdk::runDeferred() {
    const long frame = currentFrame();
    std::vector<Deferred> due;
    std::erase_if(deferred_, [&](Deferred& entry) {
        // An entry queued on frame 10 stays through frame 10 and runs from frame 11; one queued
        // with no world (-1) is due straight away.
        if (entry.frame >= 0 && frame <= entry.frame) return false;
        due.push_back(std::move(entry));
        return true;
    });
    for (Deferred& entry : due) guardedCall("publishing SDK callback", entry.call);
}

} // namespace engine
