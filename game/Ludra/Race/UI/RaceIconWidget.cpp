/*
 * Runs one race's button: Setup binds a race and listens to it, UpdateRace redraws from it, and
 * Clean lets go so that the widget can take another. UpdateRace is the common path for goal
 * events, re-enabling and its own timed call; onUpdate counts the timer down between those
 * redraws. While a joined race runs, UpdateRace books its next call for the earliest opponent
 * change. Progress waiting in the race is shown by a short coroutine, guarded by a flag so that
 * one runs at a time.
 */
#include "Ludra/Race/UI/RaceIconWidget.h"

#include "Ludra/Core/LudraExtensions.h"
#include "Ludra/Race/RaceController.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ludra::Race::UI {

namespace {

// A short pulse on "Progress" for an icon whose animator was given no controller of its own.
std::shared_ptr<engine::AnimatorController> pulseOnProgress() {
    // Built on first use and then shared by the icons that need it, since the lambda runs once for
    // the static.
    static const auto controller = [] {
        auto pulse = std::make_shared<engine::AnimationClip>();
        pulse->name = "Progress";
        pulse->length = 0.45f;
        engine::TransformTrack track;
        // Scale rises from 1 to 1.3 in the first 0.15 s and is back at 1 by 0.45 s, the clip's
        // length, so the return to Idle does not jump.
        track.scale.keys = {{0.0f, glm::vec3(1.0f)}, {0.15f, glm::vec3(1.3f)}, {0.45f, glm::vec3(1.0f)}};
        pulse->tracks.push_back(track);
        auto idle = std::make_shared<engine::AnimationClip>();
        idle->name = "Idle";
        idle->loop = true;
        auto made = std::make_shared<engine::AnimatorController>();
        made->parameters = {{RaceIconWidget::kProgressTrigger, engine::AnimatorParameterType::Trigger, 0}};
        made->states = {{"Idle", idle, 1.0f}, {"Progress", pulse, 1.0f}};
        made->transitions = {{"Idle", "Progress", {{RaceIconWidget::kProgressTrigger, engine::ConditionMode::If, 0}}},
                             {"Progress", "Idle", {}, true, 1.0f, 0.0f}};
        return made;
    }();
    return controller;
}

} // namespace

void RaceIconWidget::describe(engine::Fields<RaceIconWidget>& f) {
    f.field("notification", &RaceIconWidget::notification);
    f.field("finishedObject", &RaceIconWidget::finishedObject);
    f.field("bg", &RaceIconWidget::bg);
    f.field("joinedSprite", &RaceIconWidget::joinedSprite);
    f.field("unJoinedSprite", &RaceIconWidget::unJoinedSprite);
    f.field("timer", &RaceIconWidget::timer);
    f.field("placement", &RaceIconWidget::placement);
    f.field("finishText", &RaceIconWidget::finishText);
    f.field("placeSfx", &RaceIconWidget::placeSfx);
    f.method("OpenRacePopup", &RaceIconWidget::OpenRacePopup);
}

void RaceIconWidget::onCreate() {
    animator = gameObject().getComponentInChildren<engine::Animator>(true);
    if (animator && !animator->controller) {
        animator->controller = pulseOnProgress();
    }
}

void RaceIconWidget::Setup(RaceController& controller, std::shared_ptr<RaceEvent> race,
                           std::function<void(std::shared_ptr<RaceEvent>)> onOpenRacePopup) {
    // A widget that holds a race ignores a different one and just redraws; Clean has to free it
    // first.
    if (!_currentRace && race) {
        gameObject().setActive(true);
        _currentRace = std::move(race);
        _onOpenRacePopup = std::move(onOpenRacePopup);
        _controller = &controller;
        _finishListener = _currentRace->OnRaceFinished.add(*this, [this](RaceEvent&, bool) { ShowFinished(); });
        _goalListener = controller.onCompleteRaceEventGoal.add(*this, [this](std::shared_ptr<RaceEvent>) { UpdateRace(); });
        // The first race ever offers itself.
        if (_currentRace->IsFirst() && !_currentRace->Joined() && _onOpenRacePopup) {
            _onOpenRacePopup(_currentRace);
        }
    }
    UpdateRace();
}

void RaceIconWidget::Clean() {
    // Must precede the reset, as the finish listener is removed through _currentRace.
    StopListening();
    _currentRace.reset();
    _onOpenRacePopup = nullptr;
    // Zero marks the place as unknown, so the next race's first place makes no sound.
    currentPlace = 0;
    gameObject().setActive(false);
}

void RaceIconWidget::StopListening() {
    if (_currentRace) {
        _currentRace->OnRaceFinished.remove(_finishListener);
    }
    if (_controller) {
        _controller->onCompleteRaceEventGoal.remove(_goalListener);
    }
    if (_nextUpdate) {
        stopRoutine(_nextUpdate);
        _nextUpdate = {};
    }
}

void RaceIconWidget::UpdateRace() {
    if (!_currentRace) {
        return;
    }
    RaceEvent& race = *_currentRace;
    const bool joined = race.Joined();
    timeToJoin = static_cast<double>((joined ? race.RemainingTime() : race.RemainingTimeToJoin()).count());
    if (bg) {
        if (const auto& picture = joined ? joinedSprite : unJoinedSprite) {
            bg->sprite = picture;
        }
    }
    if (notification) {
        notification->setActive(!joined);
    }
    if (joined) {
        const int place = race.PlaceIndex() + 1;
        // Going from 0 to 3 is the first reading and stays silent; going from 3 to 2 plays the
        // sound.
        if (currentPlace != 0 && place != currentPlace && placeSfx && gameObject().activeInHierarchy()) {
            placeSfx->play();
        }
        currentPlace = place;
        if (placement) {
            placement->setText(Core::LudraExtensions::ToOrdinaryNumber(place));
        }
    } else if (placement) {
        placement->setText("");
    }
    if (finishedObject) {
        finishedObject->setActive(race.Finished());
    }
    if (race.Finished()) {
        ShowFinished();
    }
    // Drops the call booked earlier, so repeated redraws do not pile up timers.
    if (_nextUpdate) {
        stopRoutine(_nextUpdate);
        _nextUpdate = {};
    }
    if (joined && !race.Finished() && !race.Opponents().empty() && gameObject().activeInHierarchy()) {
        float next = std::numeric_limits<float>::infinity();
        for (const auto& opponent : race.Opponents()) {
            next = std::min(next, opponent.NextUpdateTimeInSeconds());
        }
        if (std::isfinite(next)) {
            // Opponents due in 4 s and 2.5 s give a call after 2.6 s; an overdue one, below zero,
            // gives 0.1 s. The extra 0.1 s puts the call after the change instead of level with
            // it.
            _nextUpdate = invokeAfter(std::max(0.0f, next) + 0.1f, [this] {
                // Cleared first, or UpdateRace would stop the very routine it is being called
                // from.
                _nextUpdate = {};
                UpdateRace();
            });
        }
    }
    if (gameObject().activeInHierarchy() && race.TempProgress() > 0 && !_progressPlaying) {
        startRoutine(PlayProgress());
    }
}

engine::Routine RaceIconWidget::PlayProgress() {
    _progressPlaying = true;
    while (engine::Time::timeSinceLevelLoad() < kProgressDelaySeconds) {
        co_await engine::wait::seconds(0.1);
    }
    _progressPlaying = false;
    // Clean may have dropped the race during the wait.
    if (!_currentRace) {
        co_return;
    }
    // Reset when the pulse starts, not when it is requested: if a deactivation cuts the wait
    // short, the progress is still there and the icon can play it once enabled again.
    _currentRace->TempProgress(0);
    if (animator) {
        animator->setTrigger(kProgressTrigger);
    }
}

void RaceIconWidget::onUpdate() {
    // Never below zero: a timer must not read "-1m".
    timeToJoin = std::max(0.0, timeToJoin - static_cast<double>(engine::Time::deltaTime()));
    // A finished race is left out so that the countdown does not write over "Finished".
    if (_currentRace && !_currentRace->Finished() && timer) {
        timer->setText(Core::LudraExtensions::ToTimeString(static_cast<float>(timeToJoin)));
    }
}

void RaceIconWidget::ShowFinished() {
    if (finishedObject) {
        finishedObject->setActive(true);
    }
    if (finishText && _currentRace) {
        finishText->setText(_currentRace->Won() ? "You Won!" : "You Lost!");
    }
    if (timer) {
        timer->setText("Finished");
    }
}

void RaceIconWidget::OpenRacePopup() {
    if (_currentRace && _onOpenRacePopup) {
        _onOpenRacePopup(_currentRace);
    }
}

void RaceIconWidget::onDestroy() {
    onDestroyEvent.raise(*this);
    StopListening();
}

} // namespace Ludra::Race::UI

ENGINE_COMPONENT(Ludra::Race::UI::RaceIconWidget, "RaceIconWidget");
