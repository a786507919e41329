#pragma once
// The game's use of the race feature, one per level scene: it starts the feature, offers a race on
// the third level (in the variant with "RaceMeta" 1), counts the level as finished for the running
// races when the level is left (once the level manager has saved the raised level number), and pays a
// claimed reward in coins, credited and saved before the race is cleaned up.
#include "Ludra/Race/Examples/RaceStatus.h"
#include "Ludra/Race/RewardData.h"

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"


namespace Quirn::Common {
class LevelManager;
}

namespace Ludra::Race::Examples {

class DemoRace final : public engine::Component {
public:
    static constexpr int kRaceLevel = 3;
    static constexpr int kRaceVariant = 1;
    static constexpr int kMoneyPerCoin = 1000;

    // For the run report: where the first race stands as each level is left, and each claimed reward.
    static inline engine::OwnedEvent<DemoRace, const RaceStatus&> raceStatusEvent;
    static inline engine::OwnedEvent<DemoRace, int> rewardClaimedEvent;

    // Once per scene: the running races of the level kinds gain one point.
    void CompleteLevel();
    void LoseLevel();
    void OnClaimReward(const RewardData& reward);

    static void describe(engine::Fields<DemoRace>& f);

protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

private:
    engine::Routine OfferRaceOnItsLevel();
    void CreditReward(float amount);

    bool _complete = false;
    engine::Ref<Quirn::Common::LevelManager> _levelManager;
    engine::ListenerId _claimListener;
    engine::ListenerId _levelLeftListener;
};

} // namespace Ludra::Race::Examples
