#pragma once
// The offer of a race: its picture, title, goal, how long it runs and what the places win.
#include "Ludra/Race/UI/RaceEventPopup.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Ludra::Race::UI {

class RewardWidget;

class RaceEventJoinPopup final : public RaceEventPopup {
public:
    engine::Ref<engine::Image> imagePopup;
    engine::Ref<engine::Text> titleLabel;
    engine::Ref<engine::Text> descriptionLabel;
    engine::Ref<engine::Text> timer;
    engine::Ref<RewardWidget> rewardWidget;
    float timeToJoin = 0.0f; // seconds shown on the timer: the race's whole duration, running down

    void Setup(std::shared_ptr<RaceEvent> race) override;
    // Joins the race it shows and hides.
    void Join();

    static void describe(engine::Fields<RaceEventJoinPopup>& f);

protected:
    void onUpdate() override;

private:
    void ShowTimer();
};

} // namespace Ludra::Race::UI
