/*
 * Runs the monster list as one timed routine, begun at start only when the game manager reports a
 * newly loaded monster. The routine builds the rows, scrolls, fills the bar and closes the screen.
 * While building, it keeps references to the reached row's parts and to the monsters ahead, which
 * it later darkens and reveals. The `_showing` flag lets the routine and the run's start event
 * share one closing path that acts once. Other screens hidden meanwhile come back on closing or
 * destruction.
 */
#include "meta/MonsterProgress/MonsterProgression.h"

#include "Quirn/State/GameManager.h"
#include "Runner/Boat/InputManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

ENGINE_COMPONENT(MonsterProgression, "MonsterProgression");

void MonsterProgression::describe(engine::Fields<MonsterProgression>& f) {
    f.field("closeContainer", &MonsterProgression::closeContainer);
    f.field("mainContainer", &MonsterProgression::mainContainer);
    f.field("container", &MonsterProgression::container);
    f.field("layout", &MonsterProgression::layout);
    f.field("slider", &MonsterProgression::slider);
    f.field("monsterName", &MonsterProgression::monsterName);
    f.field("count", &MonsterProgression::count);
    f.field("monsterBase", &MonsterProgression::monsterBase);
    f.field("monsters", &MonsterProgression::monsters);
    f.field("monsterNames", &MonsterProgression::monsterNames);
    f.field("metaCamera", &MonsterProgression::metaCamera);
    f.field("_animationCooldwon", &MonsterProgression::_animationCooldwon);
    f.method("Close", &MonsterProgression::Close);
    // Rows index both lists with the same number and no bounds check, so the two must be equally
    // long.
    f.check("monsterNames", "must name every monster", [](const MonsterProgression& screen) {
        return screen.monsterNames.size() == screen.monsters.size();
    });
}

namespace {

// The display models' fall: over backwards onto the pedestal, sinking a little, in 0.8 s; held after.
std::shared_ptr<engine::AnimatorController> DeathController() {
    // Built on the first call, then shared by the models that bring no controller of their own.
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        auto fall = std::make_shared<engine::AnimationClip>();
        fall->name = "Death";
        engine::TransformTrack track;
        track.eulerRotation.keys = {{0.0f, glm::vec3(0.0f)}, {0.25f, glm::vec3(-12.0f, 0, 6.0f)}, {0.8f, glm::vec3(-90.0f, 0, 10.0f)}};
        track.position.keys = {{0.0f, glm::vec3(0.0f)}, {0.8f, glm::vec3(0.0f, -20.0f, 30.0f)}};
        track.scale.keys = {{0.0f, glm::vec3(1.0f)}, {0.7f, glm::vec3(1.05f, 0.95f, 1.05f)}, {0.8f, glm::vec3(1.0f)}};
        fall->tracks.push_back(track);
        fall->length = 0.8f;
        auto made = std::make_shared<engine::AnimatorController>();
        made->parameters.push_back({MonsterProgression::kDeathParameter, engine::AnimatorParameterType::Bool, 0});
        made->states.push_back({"Stand", nullptr, 1.0f});
        made->states.push_back({"Death", fall, 1.0f});
        made->defaultState = "Stand";
        // The only transition: nothing leads back to "Stand", so a model that has fallen stays
        // down.
        engine::AnimatorTransition dies;
        dies.from = "Stand";
        dies.to = "Death";
        dies.conditions.push_back({MonsterProgression::kDeathParameter, engine::ConditionMode::If, 0});
        made->transitions.push_back(dies);
        return made;
    }();
    return controller;
}

// Puts an object at a local position; a UI rectangle keeps its place in its anchored position.
void PutAt(engine::GameObject& object, glm::vec3 at) {
    if (auto* rect = object.getComponent<engine::RectTransform>()) rect->anchoredPosition = glm::vec2(at);
    object.transform().setLocalPosition(at);
}

// Starts the new object at its parent's origin, whatever position the template holds; callers that
// want another place move it afterwards.
engine::GameObject& Place(const std::shared_ptr<engine::Template>& source, engine::Transform& parent) {
    engine::GameObject& made = engine::instantiate(source, &parent);
    PutAt(made, glm::vec3(0.0f));
    return made;
}

} // namespace

// Index 3 gives 0.216; index 14 would give 1.008 and is held at 1, while -1 is held at 0.
float MonsterProgression::BarValue(int monsterIndex) {
    return std::clamp(static_cast<float>(monsterIndex) * kBarStep, 0.0f, 1.0f);
}

void MonsterProgression::onStart() {
    if (metaCamera) metaCamera->setEnabled(false);
    // A player who would rather sail starts the run: the line gives way to it.
    InputManager::gameStartedEvent.add(this, &MonsterProgression::Close);
    // Without a new monster the object stays with its camera off, and a later start event finds
    // nothing to close.
    if (!Quirn::Common::GameManager::Instance()->NextMonsterLoaded()) return;
    startRoutine(ShowProgression());
}

void MonsterProgression::BuildRow(int index, int reached, float offset) {
    engine::GameObject& row = Place(count, *layout);
    PutAt(row, {offset, kRowStep * static_cast<float>(index), 0.0f});
    if (auto* number = row.getComponentInChildren<engine::Text>(true)) number->setText(std::to_string(index + 1));
    engine::GameObject& base = Place(monsterBase, row.transform());
    engine::GameObject& monster = Place(monsters[static_cast<std::size_t>(index)], base.transform());
    engine::GameObject& name = Place(monsterName, row.transform());
    // The row itself is shifted by `offset`, so its children subtract it again. With offset 211
    // the base lands at 0 and the name at -233 in the list; with -211 the name lands at 233.
    const float nameSide = offset > 0 ? -kNameOffset : kNameOffset;
    PutAt(base, {-offset, 0.0f, 0.0f});
    PutAt(name, {nameSide - offset, 0.0f, -10.0f});
    auto* nameText = name.getComponentInChildren<engine::Text>(true);
    if (nameText) nameText->setText(monsterNames[static_cast<std::size_t>(index)]);

    if (auto* animator = monster.getComponentInChildren<engine::Animator>(true))
        if (!animator->controller) animator->controller = DeathController();
    // With `reached` 2, rows 0 and 1 fall, rows 2 and up become silhouettes, and row 2 is also
    // remembered for the reveal.
    if (index < reached) {
        startRoutine(PlayDeath(&monster));
        if (auto* badge = row.getComponent<engine::Image>()) badge->color = engine::Color::white();
    } else {
        _silhouettes.emplace_back(&monster);
        if (nameText) nameText->setText("????");
    }
    if (index == reached) {
        _newMonster = &monster;
        _newText = nameText;
        _newMonsterName = monsterNames[static_cast<std::size_t>(index)];
        _newCount = &row;
    }
}

engine::Routine MonsterProgression::PlayDeath(engine::Ref<engine::GameObject> monster) {
    co_await engine::wait::nextFrame();
    // The screen may have been closed during the frame's wait, taking the model with it.
    if (!monster) co_return;
    if (auto* animator = monster->getComponentInChildren<engine::Animator>(true)) animator->setBool(kDeathParameter, true);
}

void MonsterProgression::Tint(engine::GameObject& monster, engine::Color color) {
    for (engine::MeshRenderer* renderer : monster.getComponentsInChildren<engine::MeshRenderer>(true))
        renderer->material().color = color;
}

engine::Routine MonsterProgression::ShowProgression() {
    const int k = Quirn::Common::GameManager::Instance()->monsterIndex;
    // Leaves before `_showing` is set, so no screen has been hidden and there is nothing to undo.
    // The slider, camera and main container are optional.
    if (!container || !layout || !count || !monsterBase || !monsterName) co_return;
    _showing = true;
    shownEvent.raise(k);
    HideOtherScreens();
    if (metaCamera) metaCamera->setEnabled(true);
    // Starts one monster back so that the advance can be seen: for k = 3 the bar goes from 0.144
    // to 0.216 and the list from -800 to -1200.
    if (slider) slider->setValue(BarValue(k - 1));
    ScrollTo(static_cast<float>(k - 1) * -kRowStep, 0.1f);
    float offset = kSideOffset;
    for (int i = 0; i < static_cast<int>(monsters.size()); ++i) {
        BuildRow(i, k, offset);
        offset = -offset;
    }
    if (mainContainer) mainContainer->setActive(true);
    // The models build their meshes and materials as they first show: the silhouettes are dyed after.
    for (engine::Ref<engine::GameObject>& ahead : _silhouettes)
        if (ahead) Tint(*ahead, engine::Color{0, 0, 0, 1});
    co_await engine::wait::seconds(1.5);

    // The scroll outlasts the next wait: the bar starts 0.5 s into it and fills for 2 s, so the
    // reveal comes at 2.5 s, just before the scroll ends at 3 s.
    ScrollTo(static_cast<float>(k) * -kRowStep, 3.0f);
    co_await engine::wait::seconds(0.5);

    auto reveal = [this] {
        if (_newCount) engine::tween::punchScale(_newCount->transform(), glm::vec3(0.2f), 0.4f);
        if (_newMonster) Tint(*_newMonster, engine::Color::white());
        if (_newText) _newText->setText(_newMonsterName);
    };
    if (slider) {
        engine::tween::value(*slider, BarValue(k), 2.0f).ease(engine::Ease::Linear).onComplete(reveal);
    } else {
        reveal();
    }
    // Counted from the start of the bar's 2 s fill, so the revealed monster stands for about 2 s
    // before closing.
    co_await engine::wait::seconds(4.0);
    Close();
}

void MonsterProgression::ScrollTo(float y, float seconds) {
    engine::Transform& list = *container;
    // As in PutAt, a UI rectangle is moved through its anchored position, other objects through
    // their local one.
    if (auto* rect = list.gameObject().getComponent<engine::RectTransform>()) {
        // The tween's callbacks check this reference, so a step after the list is destroyed
        // touches nothing.
        engine::Ref<engine::RectTransform> held(rect);
        engine::tween::to([held] { return held ? held->anchoredPosition.y : 0.0f; },
                          [held](float at) {
                              if (held) held->anchoredPosition.y = at;
                          },
                          y, seconds)
            .target(*rect);
        return;
    }
    engine::tween::localMoveY(list, y, seconds);
}

void MonsterProgression::HideOtherScreens() {
    // The level's own screens are drawn over every camera: they step aside while the list shows.
    for (engine::Canvas* canvas : engine::Canvas::enabledCanvases()) {
        // Only enabled canvases are visited and only those switched off here are recorded, so a
        // screen that was already off is not turned on later.
        if (!canvas->isRoot() || canvas->renderMode != engine::CanvasRenderMode::ScreenSpaceOverlay) continue;
        if (canvas->transform().isChildOf(transform())) continue;
        canvas->setEnabled(false);
        _hiddenCanvases.emplace_back(canvas);
    }
}

void MonsterProgression::RestoreOtherScreens() {
    for (engine::Ref<engine::Canvas>& canvas : _hiddenCanvases)
        if (canvas) canvas->setEnabled(true);
    // Emptied so that the second call, from onDestroy after Close, does nothing.
    _hiddenCanvases.clear();
}

void MonsterProgression::Close() {
    // Also reached when the run starts without the list having been shown; the object is then
    // kept.
    if (!_showing) return;
    _showing = false;
    // Screens and camera are put back before the event, so its listeners find the level's view
    // restored.
    RestoreOtherScreens();
    if (metaCamera) metaCamera->setEnabled(false);
    endedEvent.raise();
    engine::destroy(gameObject());
}

// Covers a removal that does not go through Close, which would otherwise leave the level's screens
// off.
void MonsterProgression::onDestroy() { RestoreOtherScreens(); }
