#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class Template;
} // namespace engine

// After a monster falls, the next level opens on the line of every monster of the game: the defeated
// ones fall over, those ahead stand black and nameless, and the list scrolls up to the new one, which
// is revealed in its colours as the bar advances. Shown once per monster switch, then it removes
// itself; the run's first touch ends it at once.
class MonsterProgression : public engine::Component {
public:
    // The list's canvas units; the camera sees about 650 across. Each monster stands on the centre
    // line, its number beside it in a zig-zag (right, left, right...) and its name on the other side.
    static constexpr float kRowStep = 400.0f;     // between rows: the tallest display and its pedestal fit
    static constexpr float kSideOffset = 211.0f;  // the number's side, clear of the display
    static constexpr float kNameOffset = 233.0f;  // the name's plate, on the other side
    static constexpr float kBarStep = 0.072f;     // the bar per monster
    static constexpr const char* kDeathParameter = "death";

    // Shown (with the new monster's index) and ended, for the report and the bots.
    static inline engine::OwnedEvent<MonsterProgression, int> shownEvent;
    static inline engine::OwnedEvent<MonsterProgression> endedEvent;

    engine::Ref<engine::Button> closeContainer;
    engine::Ref<engine::GameObject> mainContainer;
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::Transform> layout;
    engine::Ref<engine::Slider> slider;
    std::shared_ptr<engine::Template> monsterName;
    std::shared_ptr<engine::Template> count;
    std::shared_ptr<engine::Template> monsterBase;
    std::vector<std::shared_ptr<engine::Template>> monsters;
    std::vector<std::string> monsterNames;
    // The camera that looks at the list while it shows; off otherwise.
    engine::Ref<engine::Camera> metaCamera;
    float _animationCooldwon = 1.0f;

    // The bar for `monsterIndex` monsters behind the player, within 0..1 however long the list.
    static float BarValue(int monsterIndex);

    bool Showing() const { return _showing; }
    void Close();

    static void describe(engine::Fields<MonsterProgression>& f);

protected:
    void onStart() override;
    void onDestroy() override;

private:
    engine::Routine ShowProgression();
    engine::Routine PlayDeath(engine::Ref<engine::GameObject> monster);
    void BuildRow(int index, int reached, float offset);
    // Scrolls the list so that canvas height `y` of it sits in the middle.
    void ScrollTo(float y, float seconds);
    void HideOtherScreens();
    void RestoreOtherScreens();
    static void Tint(engine::GameObject& monster, engine::Color color);

    engine::Ref<engine::GameObject> _newMonster;
    engine::Ref<engine::Text> _newText;
    std::string _newMonsterName;
    engine::Ref<engine::GameObject> _newCount;
    std::vector<engine::Ref<engine::Canvas>> _hiddenCanvases;
    std::vector<engine::Ref<engine::GameObject>> _silhouettes; // the monsters still ahead
    bool _showing = false;
};
