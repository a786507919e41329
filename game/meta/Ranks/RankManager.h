#pragma once
#include "BoatScriptable/BoatsScriptableObject.h"
#include "Project/Offers/RewardedOffer.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "meta/Ranks/RankScriptable.h"

#include <memory>
#include <string>

// The player's place on the rank ladder: the first rank is free in the first level, every later one is
// due four levels after the last claim and is claimed by a rewarded video. The held rank flies on the
// boat's flag and adds its bonuses to the runner's fire.
class RankManager : public RewardedOffer {
public:
    static constexpr const char* PLACEMENT_NAME = "Flag_Rank";
    static constexpr int RANK_UP_LEVEL = 4;
    static constexpr const char* playerRankPref = "PlayerRank";
    static constexpr const char* nextRankLevelUpPref = "NextRankLevelUp";

    // Every claim: the rank reached and the level it was claimed in.
    static inline engine::OwnedEvent<RankManager, int, int> rankUpEvent;

    std::shared_ptr<RankScriptable> rankScriptable;
    float rangeIncrease = 0.001f;
    float rateIncrease = 0.001f;

    const RankScriptable::Rank* GetCurrentRank() const;
    const RankScriptable::Rank* GetNextRank() const;
    int GetRankInt() const { return _currentRank; }
    int LastRankUpLevel() const { return _nextRankLevelUp; }
    // True once the level's first boat-type event has set the rank.
    bool Ready() const { return _ready; }

    void RankUp();
    void RankUpPublic();
    void SetRangeRate();
    void LateStart(const BoatsScriptableObject::Boat& boat);

    // The manager of the level, if any.
    static RankManager* Instance();

    static void describe(engine::Fields<RankManager>& f);

protected:
    void onCreate() override;
    void OnRewarded(const std::string& placement) override { RankUpAfterAds(placement); }

private:
    void RankUpAfterAds(const std::string& placement);
    void ShowFlag();
    static int PlayCounter();

    int _currentRank = -1;
    int _nextRankLevelUp = 0;
    bool set = false;
    bool _ready = false;
    int _claimedInLevel = 0; // the level of a claim made in this scene; a second one is refused
};
