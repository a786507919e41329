#pragma once
// The base of the race screens: shown and hidden by the screen controller, set up with a race.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>

namespace engine {
class Text;
}

namespace Ludra::Race {
class RaceController;
class RaceEvent;
class RaceEventData;
} // namespace Ludra::Race

namespace Ludra::Race::UI {

class RewardWidget;

class RaceEventPopup : public engine::Component {
public:
    std::function<void()> onClose; // called once by the next Hide, then cleared
    std::function<void()> onShow;

    virtual void Show();
    virtual void Hide();
    virtual void Setup(std::shared_ptr<RaceEvent> race) = 0;

    const std::shared_ptr<RaceEvent>& CurrentRace() const { return _currentRaceEvent; }
    bool IsShown() const;
    // The controller the screen's buttons act on (set by the screen controller).
    void SetController(RaceController* controller);

    static void describe(engine::Fields<RaceEventPopup>& f);

protected:
    // A screen starts hidden.
    void onCreate() override;
    // Keeps the race and shows its title, description and rewards in whichever of the widgets the
    // screen has. Returns the race's definition, or null (and shows nothing) when it has none.
    const RaceEventData* TakeRace(std::shared_ptr<RaceEvent> race, const engine::Ref<engine::Text>& title,
                                  const engine::Ref<engine::Text>& description, const engine::Ref<RewardWidget>& rewards);

    std::shared_ptr<RaceEvent> _currentRaceEvent;
    engine::Ref<RaceController> _raceController;
};

} // namespace Ludra::Race::UI
