#pragma once
// One participant's row on the progress screen: flag, name, progress bar and progress number.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Ludra::Core {
class ScaleTween;
}

namespace Ludra::Race {
class RaceEvent;
class RaceEventPlayer;
} // namespace Ludra::Race

namespace Ludra::Race::UI {

class RaceEventPlayerProgressWidget final : public engine::Component {
public:
    static constexpr float kBarSeconds = 1.0f;

    engine::Ref<engine::Image> country;
    // A filled image: its fill amount is the share of the goal reached.
    engine::Ref<engine::Image> slider;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> progressionText;
    // The row's rank ("1st"), when the row shows one.
    engine::Ref<engine::Text> placeLabel;

    // Name, flag and number; the bar jumps to the progress, or moves there over a second.
    void Setup(const RaceEventPlayer& participant, const RaceEvent& race, bool instant);
    // Name and bar shown, every scale tween of the row played.
    void Reveal();
    // Name and bar hidden, the bar empty: as a freshly joined race starts.
    void ResetBar();
    void ShowPlace(int place);

    float BarValue() const;
    float BarTarget() const { return _target; }
    int ShownProgression() const { return _progression; }

    static void describe(engine::Fields<RaceEventPlayerProgressWidget>& f);

protected:
    void onCreate() override;

private:
    engine::Routine MoveBar(float from, float to);
    void SetBar(float value);
    engine::GameObject* NameHolder() const;

    std::vector<Core::ScaleTween*> tweens;
    engine::RoutineHandle _barRoutine;
    float _target = 0.0f;
    int _progression = 0;
};

} // namespace Ludra::Race::UI
