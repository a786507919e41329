#include "meta/Ranks/RankManager.h"

#include "Project/Evolution/EvolutionManager.h"
#include "Project/Shooting/RunnerShooter.h"
#include "Quirn/Feedback/SFXManager.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "meta/Ranks/Flag.h"

#include <algorithm>
#include <strings.h>

ENGINE_COMPONENT(RankManager, "RankManager");

void RankManager::describe(engine::Fields<RankManager>& f) {
    f.field("rankScriptable", &RankManager::rankScriptable);
    f.field("rangeIncrease", &RankManager::rangeIncrease);
    f.field("rateIncrease", &RankManager::rateIncrease);
    f.method("RankUp", &RankManager::RankUp);
    f.method("RankUpPublic", &RankManager::RankUpPublic);
}

RankManager* RankManager::Instance() { return engine::findObjectOfType<RankManager>(true); }

int RankManager::PlayCounter() {
    Quirn::Common::GameManager* game = Quirn::Common::GameManager::Instance();
    return game ? game->playCounter : 1;
}

void RankManager::onCreate() { EvolutionManager::evolutionEvent.add(this, &RankManager::LateStart); }

const RankScriptable::Rank* RankManager::GetCurrentRank() const {
    return rankScriptable ? rankScriptable->At(_currentRank) : nullptr;
}

const RankScriptable::Rank* RankManager::GetNextRank() const {
    return rankScriptable ? rankScriptable->At(_currentRank + 1) : nullptr;
}

void RankManager::LateStart(const BoatsScriptableObject::Boat&) {
    _ready = true;
    if (PlayCounter() <= 1) {
        // The first level starts with no rank; the free claim made in it survives the boat's evolutions.
        if (_claimedInLevel != 1) _currentRank = -1;
        return;
    }
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    const int stored = settings.getInt(playerRankPref, 0);
    // A rank from another ladder, or a store edited by hand: beyond the top is the top, below the
    // first is no rank at all, never an index outside the ladder.
    const int last = rankScriptable ? rankScriptable->LastIndex() : -1;
    _currentRank = std::clamp(stored, -1, last);
    if (_currentRank != stored) engine::log::warn("RankManager: stored rank {} clamped to {}", stored, _currentRank);
    _nextRankLevelUp = settings.getInt(nextRankLevelUpPref, 0);
    ShowFlag();
    if (!set) SetRangeRate();
}

void RankManager::ShowFlag() {
    const RankScriptable::Rank* rank = GetCurrentRank();
    if (!rank) return;
    for (Flag* flag : engine::findObjectsOfType<Flag>(true)) {
        flag->gameObject().setActive(true);
        flag->SetFlag(rank->mat);
    }
}

void RankManager::SetRangeRate() {
    const RankScriptable::Rank* rank = GetCurrentRank();
    if (!rank) return;
    if (RunnerShooter* shooter = RunnerShooter::OfPlayer()) {
        shooter->IncreaseProjectileRate(rateIncrease * rank->rateIncrease);
        shooter->IncreaseProjectileLifeTime(rangeIncrease * rank->rangeIncrease);
        shooter->IncreaseProjectileDamage(rank->powerIncrease);
    }
    set = true;
}

void RankManager::RankUp() {
    if (PlayCounter() < 2) {
        RankUpPublic();
        return;
    }
    if (_claimedInLevel == PlayCounter()) return; // the rank of this level is already paid
    ShowVideo(PLACEMENT_NAME);
}

void RankManager::RankUpAfterAds(const std::string& placement) {
    if (strcasecmp(placement.c_str(), PLACEMENT_NAME) != 0) return;
    RankUpPublic();
}

void RankManager::RankUpPublic() {
    const int level = PlayCounter();
    // Two taps before the video answers bring two rewards: the level's rank is paid once.
    if (_claimedInLevel == level) return;
    if (!GetNextRank()) return; // the top of the ladder
    _claimedInLevel = level;
    _currentRank += 1;
    _nextRankLevelUp = level;
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    settings.setInt(nextRankLevelUpPref, level);
    settings.setInt(playerRankPref, _currentRank);
    ShowFlag();
    SetRangeRate();
    if (engine::GameObject* sound = engine::GameObject::findWithTag("SFXManager"))
        if (auto* sfx = sound->getComponent<Quirn::Common::SFXManager>()) sfx->PickUp();
    rankUpEvent.raise(_currentRank, level);
}
