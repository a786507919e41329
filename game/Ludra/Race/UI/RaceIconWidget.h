#pragma once
// The race's button on the game's own screen: time left (or left to join), the player's place, the
// result once the race is over. Tapping it opens the race's screens.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <memory>

namespace engine {
class Animator;
class AudioSource;
class Image;
class Sprite;
class Text;
} // namespace engine

namespace Ludra::Race {
class RaceController;
class RaceEvent;
} // namespace Ludra::Race

namespace Ludra::Race::UI {

class RaceIconWidget final : public engine::Component {
public:
    static constexpr const char* kProgressTrigger = "Progress";
    static constexpr float kProgressDelaySeconds = 2.0f; // after the scene loads

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> notification;
    engine::Ref<engine::GameObject> finishedObject;
    engine::Ref<engine::Image> bg;
    std::shared_ptr<engine::Sprite> joinedSprite;
    std::shared_ptr<engine::Sprite> unJoinedSprite;
    engine::Ref<engine::Text> timer;
    engine::Ref<engine::Text> placement;
    engine::Ref<engine::Text> finishText;
    // Played when the player's place changes while the icon shows.
    engine::Ref<engine::AudioSource> placeSfx;

    engine::Event<RaceIconWidget&> onDestroyEvent; // raised as the icon goes
    double timeToJoin = 0; // seconds on the timer
    int currentPlace = 0;  // 1 is first; 0 before the race is joined

    const std::shared_ptr<RaceEvent>& CurrentRace() const { return _currentRace; }

    // Takes the race when it has none (a first race ever opens its screens at once); updates always.
    void Setup(RaceController& controller, std::shared_ptr<RaceEvent> race,
               std::function<void(std::shared_ptr<RaceEvent>)> onOpenRacePopup);
    // Forgets its race and hides (its race has finished; the next refresh takes it up again).
    void Clean();
    void UpdateRace();
    void OpenRacePopup();

    static void describe(engine::Fields<RaceIconWidget>& f);

protected:
    void onCreate() override;
    void onEnable() override {
        _progressPlaying = false; // a routine stopped by a deactivation does not finish
        UpdateRace();
    }
    void onUpdate() override;
    void onDestroy() override;

private:
    void ShowFinished();
    void StopListening();
    engine::Routine PlayProgress();

    std::shared_ptr<RaceEvent> _currentRace;
    std::function<void(std::shared_ptr<RaceEvent>)> _onOpenRacePopup;
    engine::Ref<RaceController> _controller;
    engine::ListenerId _finishListener;
    engine::ListenerId _goalListener;
    engine::RoutineHandle _nextUpdate;
    bool _progressPlaying = false;
};

} // namespace Ludra::Race::UI
