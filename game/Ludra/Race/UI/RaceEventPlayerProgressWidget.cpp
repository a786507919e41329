/*
 * Shows one participant's progress as a number and a moving bar. Setup stores the new target and
 * either sets the bar directly or starts MoveBar, whose handle is kept so that at most one such
 * routine drives the bar. ResetBar and Reveal bracket the opening sequence: the first hides name
 * and bar, the second brings them back.
 */
#include "Ludra/Race/UI/RaceEventPlayerProgressWidget.h"

#include "Ludra/Core/ScaleTween.h"
#include "Ludra/Race/RaceEvent.h"
#include "Ludra/Race/UI/RaceSprites.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Ludra::Race::UI {

void RaceEventPlayerProgressWidget::describe(engine::Fields<RaceEventPlayerProgressWidget>& f) {
    f.field("country", &RaceEventPlayerProgressWidget::country);
    f.field("slider", &RaceEventPlayerProgressWidget::slider);
    f.field("playerName", &RaceEventPlayerProgressWidget::playerName);
    f.field("progressionText", &RaceEventPlayerProgressWidget::progressionText);
    f.field("placeLabel", &RaceEventPlayerProgressWidget::placeLabel);
}

void RaceEventPlayerProgressWidget::onCreate() {
    tweens = gameObject().getComponentsInChildren<Core::ScaleTween>(true);
    // The bar fills from the left and keeps its rounded start, however short it is.
    if (slider) {
        slider->type = engine::ImageType::Filled;
        slider->fillMethod = engine::FillMethod::Horizontal;
        slider->fillOrigin = 0;
    }
}

void RaceEventPlayerProgressWidget::Setup(const RaceEventPlayer& participant, const RaceEvent& race, bool instant) {
    if (playerName) {
        playerName->setText(participant.name);
    }
    if (country) {
        if (const auto* flag = race.AllRacesData().FakePlayersData.GetCountryByIndex(participant.country)) {
            country->sprite = RaceSprites::Load(*flag);
        }
    }
    _progression = participant.Progression();
    if (progressionText) {
        // For a level goal the number is the level reached: 3 levels of progress from level 20
        // show 23. Other goals show the bare progress.
        const bool arrive = race.RaceEventType() == RaceEventTypes::ArriveToLevelX;
        progressionText->setText(std::to_string(arrive ? _progression + race.LevelPlayer() : _progression));
        if (auto* holder = progressionText->transform().parent()) {
            // Tests the raw progress, so at 0 the number is hidden even for a level goal, where it
            // would read the starting level.
            holder->gameObject().setActive(_progression > 0);
        }
    }
    // Stored before the bar moves, so rows can be ranked by BarTarget while their bars are still
    // on the way.
    _target = participant.ProgressionUI();
    // A move still running would go on writing its own values over the new ones.
    if (_barRoutine) {
        stopRoutine(_barRoutine);
        _barRoutine = {};
    }
    if (instant || !gameObject().activeInHierarchy()) {
        SetBar(_target);
        return;
    }
    // Starts from the fill shown now, so a move cut short continues without a jump.
    _barRoutine = startRoutine(MoveBar(BarValue(), _target));
}

engine::Routine RaceEventPlayerProgressWidget::MoveBar(float from, float to) {
    float t = 0.0f;
    while (t < 1.0f) {
        // Linear: from 0.2 to 0.6, half a second in, gives 0.4.
        SetBar(from + (to - from) * t);
        co_await engine::wait::nextFrame();
        t += engine::Time::deltaTime() / kBarSeconds;
    }
    // The loop ends once t reaches 1 without drawing that step, so the exact end value is set
    // here.
    SetBar(to);
    // Cleared so that a later Setup or ResetBar does not stop a routine that has ended.
    _barRoutine = {};
}

void RaceEventPlayerProgressWidget::SetBar(float value) {
    if (slider) {
        slider->setFillAmount(value);
    }
}

float RaceEventPlayerProgressWidget::BarValue() const { return slider ? slider->fillAmount() : 0.0f; }

engine::GameObject* RaceEventPlayerProgressWidget::NameHolder() const {
    if (!playerName) {
        return nullptr;
    }
    auto* parent = playerName->transform().parent();
    // Prefers the parent, so whatever frames the name is switched along with it; a name without a
    // parent is switched itself.
    return parent != nullptr ? &parent->gameObject() : &playerName->gameObject();
}

void RaceEventPlayerProgressWidget::Reveal() {
    if (auto* holder = NameHolder()) {
        holder->setActive(true);
    }
    if (slider) {
        slider->gameObject().setActive(true);
    }
    for (Core::ScaleTween* tween : tweens) {
        tween->PlayTween();
    }
}

void RaceEventPlayerProgressWidget::ResetBar() {
    if (auto* holder = NameHolder()) {
        holder->setActive(false);
    }
    if (slider) {
        slider->gameObject().setActive(false);
    }
    // Stopped before the bar is emptied, or its next frame would fill it again.
    if (_barRoutine) {
        stopRoutine(_barRoutine);
        _barRoutine = {};
    }
    SetBar(0.0f);
    _target = 0.0f;
}

void RaceEventPlayerProgressWidget::ShowPlace(int place) {
    if (placeLabel) {
        placeLabel->setText(std::to_string(place));
    }
}

} // namespace Ludra::Race::UI

ENGINE_COMPONENT(Ludra::Race::UI::RaceEventPlayerProgressWidget, "RaceEventPlayerProgressWidget");
