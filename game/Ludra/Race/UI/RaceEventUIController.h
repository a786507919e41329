#pragma once
// Keeps the race screens in step with the race controller: one join, progress and reward screen per
// race look (made on first need and kept on the feature's template), one icon per look under the
// level scene's icon place, and the right screen opened when an icon is tapped.
#include "Ludra/Race/SkinRaceData.h"

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <map>
#include <memory>

namespace engine {
class AudioSource;
}

namespace Ludra::Race {
class RaceController;
class RaceEvent;
} // namespace Ludra::Race

namespace Ludra::Race::UI {

class RaceEventIconLayout;
class RaceEventJoinPopup;
class RaceEventProgressPopup;
class RaceEventRewardPopup;
class RaceIconWidget;

class RaceEventUIController final : public engine::Component {
public:
    engine::Ref<engine::AudioSource> joinSfx;
    engine::Ref<engine::AudioSource> claimSfx;

    // Called by the race controller as it initialises.
    void Initialize(RaceController& raceController);
    void UpdateWidgets();
    // The icon's tap: the join screen of a race not yet joined, else its progress screen (and, for a
    // finished race with a prize for the player's place, the reward screen over it).
    void OnOpenRacePopup(std::shared_ptr<RaceEvent> race);

    // The screens made so far (nullptr when none yet).
    RaceEventJoinPopup* JoinPopup(const SkinRaceData& look) const;
    RaceEventProgressPopup* ProgressPopup(const SkinRaceData& look) const;
    RaceEventRewardPopup* RewardPopup(const SkinRaceData& look) const;
    RaceIconWidget* Icon(const SkinRaceData& look) const;

    static void describe(engine::Fields<RaceEventUIController>& f);

protected:
    void onDestroy() override;

private:
    void OnRaceJoined(std::shared_ptr<RaceEvent> race);
    void StopListening();
    void CloseOffer(const RaceEvent& race);
    void CleanFinishedIcons();
    void MakeWidgets(const std::shared_ptr<RaceEvent>& race);
    template <class Screen> Screen* MakeScreen(const std::shared_ptr<engine::Template>& source);
    static void Play(const engine::Ref<engine::AudioSource>& sound);

    engine::Ref<RaceController> _raceController;
    engine::Ref<RaceEventIconLayout> _raceEventIconLayout;
    std::map<SkinRaceData, engine::Ref<RaceEventJoinPopup>> _joinPopups;
    std::map<SkinRaceData, engine::Ref<RaceEventProgressPopup>> _progressPopups;
    std::map<SkinRaceData, engine::Ref<RaceEventRewardPopup>> _rewardPopups;
    std::map<SkinRaceData, engine::Ref<RaceIconWidget>> _icons;
};

} // namespace Ludra::Race::UI
