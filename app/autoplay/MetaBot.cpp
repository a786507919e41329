#include "app/autoplay/MetaBot.h"

#include "app/autoplay/ScreenTap.h"
#include "engine/core/GameObject.h"
#include "engine/services/PublishingSdk.h"
#include "engine/ui/Button.h"
#include "meta/MonsterProgress/MonsterProgression.h"
#include "meta/Ranks/RankUpUI.h"

namespace {

bool up(const engine::Button* button) {
    return button && button->gameObject().activeInHierarchy() && button->isInteractable();
}

} // namespace

MetaBot::MetaBot(std::uint64_t seed) : rng_(seed ^ 0x3E7AB07ULL) {}

engine::GameObject* MetaBot::nextTarget(bool& busy) {
    if (MonsterProgression* line = engine::findObjectOfType<MonsterProgression>(); line && line->Showing()) {
        busy = true; // a player watches the reveal to its end
        return nullptr;
    }
    RankUpUI* rank = engine::findObjectOfType<RankUpUI>();
    if (!rank || !rank->gameObject().activeInHierarchy()) return nullptr;
    const bool video = engine::PublishingSdk::instance().isRewardedVideoAvailable();
    const engine::Button* choices[] = {rank->claimButton.get(), video ? rank->claimButtonAds.get() : nullptr,
                                       rank->closeButton.get()};
    bool covered = false;
    for (const engine::Button* button : choices) {
        if (!up(button)) continue;
        if (autoplay::tappable(button->gameObject())) {
            busy = true;
            return &button->gameObject();
        }
        covered = true;
    }
    // A screen over the rank's (an offer at the same level start) is the other bots' to answer first.
    busy = !covered;
    return nullptr; // else the fill is still moving, or the screen closes by itself
}

bool MetaBot::drive(double time, engine::TouchFeed& feed) {
    if (finger_.lift(feed)) return true;
    if (time < lookAgainAt_) return false;
    bool busy = false;
    engine::GameObject* target = nextTarget(busy);
    if (!target) {
        finger_.forget();
        if (!busy) lookAgainAt_ = time + kGlance;
        return busy;
    }
    if (finger_.tapWhenRead(time, feed, rng_, *target) && target->name() != "Close") ++claims_;
    return true;
}
