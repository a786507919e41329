#pragma once
// The race as it stands: every participant's bar in rank order, the time left and the rewards.
// Right after joining it first "looks for players", revealing the rivals one by one.
#include "Ludra/Race/UI/RaceEventPopup.h"

#include "engine/core/GameObject.h"

#include <vector>

namespace engine {
class Text;
}

namespace Ludra::Race::UI {

class RaceEventPlayerProgressWidget;
class RewardWidget;

class RaceEventProgressPopup final : public RaceEventPopup {
public:
    engine::Ref<engine::GameObject> lookingForPlayers;
    // Entry 0 is the player, entries 1… the opponents in seat order.
    std::vector<engine::Ref<RaceEventPlayerProgressWidget>> raceEventPlayerWidgets;
    engine::Ref<engine::Text> titleLabel;
    engine::Ref<engine::Text> descriptionLabel;
    engine::Ref<engine::Text> timeLabel;
    engine::Ref<RewardWidget> _rewardWidget;
    // Distance between two rows: rows are placed from the top by rank.
    float rowSpacing = 170.0f;

    void Setup(std::shared_ptr<RaceEvent> race) override;
    void Show() override;
    // As after joining: bars hidden and empty, the looking-for-players sequence due on the next Show.
    void ResetView();

    bool LookingForPlayersShown() const { return _showedLookingForPlayers; }

    static void describe(engine::Fields<RaceEventProgressPopup>& f);

protected:
    void onUpdate() override;

private:
    void UpdateBars();
    void PlaceRowsByRank();
    engine::Routine LookingForPlayers();

    bool _init = false;
    bool _showedLookingForPlayers = true;
};

} // namespace Ludra::Race::UI
