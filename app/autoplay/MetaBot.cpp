#include "app/autoplay/MetaBot.h"

#include "app/autoplay/ScreenTap.h"
#include "engine/core/GameObject.h"
#include "engine/services/PublishingSdk.h"
#include "engine/ui/Button.h"
#include "meta/MonsterProgress/MonsterProgression.h"
#include "meta/Ranks/RankUpUI.h"

namespace {

bool claimable(const engine::Button* button) {
    return button && button->gameObject().activeInHierarchy() && button->isInteractable() &&
           autoplay::tappable(button->gameObject());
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
    busy = true;
    if (claimable(rank->claimButton.get())) return &rank->claimButton->gameObject();
    if (engine::PublishingSdk::instance().isRewardedVideoAvailable() && claimable(rank->claimButtonAds.get()))
        return &rank->claimButtonAds->gameObject();
    if (claimable(rank->closeButton.get())) return &rank->closeButton->gameObject();
    return nullptr; // the fill is still moving, or the screen closes by itself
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
