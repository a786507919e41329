/*
 * Draws the running race: Setup takes the race, Show refreshes the rows and ranks them, and
 * onUpdate keeps the time label current. After ResetView, the next Show also starts a timed
 * sequence that reveals the player first and then the rivals. Row 0 belongs to the player and row
 * i + 1 to opponent i throughout, and ranking moves the rows on screen without reordering the
 * list.
 */
#include "Ludra/Race/UI/RaceEventProgressPopup.h"

#include "Ludra/Core/LudraExtensions.h"
#include "Ludra/Core/LudraRandom.h"
#include "Ludra/Race/RaceEvent.h"
#include "Ludra/Race/UI/RaceEventPlayerProgressWidget.h"
#include "Ludra/Race/UI/RewardWidget.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <numeric>

namespace Ludra::Race::UI {

void RaceEventProgressPopup::describe(engine::Fields<RaceEventProgressPopup>& f) {
    f.base<RaceEventPopup>();
    f.field("lookingForPlayers", &RaceEventProgressPopup::lookingForPlayers);
    f.field("raceEventPlayerWidgets", &RaceEventProgressPopup::raceEventPlayerWidgets);
    f.field("titleLabel", &RaceEventProgressPopup::titleLabel);
    f.field("descriptionLabel", &RaceEventProgressPopup::descriptionLabel);
    f.field("timeLabel", &RaceEventProgressPopup::timeLabel);
    f.field("_rewardWidget", &RaceEventProgressPopup::_rewardWidget);
    f.field("rowSpacing", &RaceEventProgressPopup::rowSpacing);
}

void RaceEventProgressPopup::Setup(std::shared_ptr<RaceEvent> race) {
    if (TakeRace(std::move(race), titleLabel, descriptionLabel, _rewardWidget) == nullptr) {
        return;
    }
    // Set only for a race with a definition; it starts the time label and lets the rivals' bars
    // move instead of jump.
    _init = true;
}

void RaceEventProgressPopup::onUpdate() {
    if (!_init || !_currentRaceEvent || !timeLabel) {
        return;
    }
    timeLabel->setText(_currentRaceEvent->Finished()
                           ? std::string("Finished")
                           : Core::LudraExtensions::ToTimeString(_currentRaceEvent->RemainingTime()));
}

void RaceEventProgressPopup::Show() {
    // The base comes first because a row that is not active in the hierarchy sets its bar at once
    // instead of moving it. It also means onShow runs before the rows are refreshed.
    RaceEventPopup::Show();
    UpdateBars();
    if (!_showedLookingForPlayers) {
        startRoutine(LookingForPlayers());
    }
}

void RaceEventProgressPopup::UpdateBars() {
    if (!_currentRaceEvent) {
        return;
    }
    const RaceEvent& race = *_currentRaceEvent;
    if (!raceEventPlayerWidgets.empty() && raceEventPlayerWidgets[0]) {
        raceEventPlayerWidgets[0]->Setup(race.Player(), race, false);
    }
    const auto& opponents = race.Opponents();
    // Bounded by both lists, so opponents beyond the last row are not shown.
    for (std::size_t i = 0; i < opponents.size() && i + 1 < raceEventPlayerWidgets.size(); ++i) {
        if (const auto& widget = raceEventPlayerWidgets[i + 1]) {
            widget->Setup(opponents[i], race, !_init);
        }
    }
    // Rows without a participant are switched off: with 3 opponents and 6 rows, rows 4 and 5.
    // ResetView switches them on again.
    for (std::size_t i = opponents.size() + 1; i < raceEventPlayerWidgets.size(); ++i) {
        if (const auto& widget = raceEventPlayerWidgets[i]) {
            widget->gameObject().setActive(false);
        }
    }
    PlaceRowsByRank();
}

// Furthest ahead at the top; the player stays ahead of the rivals it ties with, as its place does.
void RaceEventProgressPopup::PlaceRowsByRank() {
    const std::size_t seats = std::min(raceEventPlayerWidgets.size(), _currentRaceEvent->Opponents().size() + 1);
    std::vector<std::size_t> order(seats);
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto ahead = [&](std::size_t row) {
        // A missing row counts as -1, below an empty bar's 0, so it sorts last and leaves no gap
        // between the others.
        return raceEventPlayerWidgets[row] ? raceEventPlayerWidgets[row]->BarTarget() : -1.0f;
    };
    // Stable, so equal rows keep list order and the player at 0 wins its ties. Targets of 0.5, 0.5
    // and 0.8 give the order 2, 0, 1, placed at 0, -170 and -340 with the default spacing.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ahead(a) > ahead(b); });
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const auto& widget = raceEventPlayerWidgets[order[rank]];
        if (!widget) {
            continue;
        }
        widget->ShowPlace(static_cast<int>(rank) + 1);
        if (auto* rect = widget->gameObject().getComponent<engine::RectTransform>()) {
            rect->anchoredPosition.y = -rowSpacing * static_cast<float>(rank);
        }
    }
}

void RaceEventProgressPopup::ResetView() {
    // Until the next Setup, the time label stands still and the rivals' bars are set without
    // moving.
    _init = false;
    _showedLookingForPlayers = false;
    for (const auto& widget : raceEventPlayerWidgets) {
        if (widget) {
            widget->gameObject().setActive(true);
            widget->ResetBar();
        }
    }
}

engine::Routine RaceEventProgressPopup::LookingForPlayers() {
    auto& random = Core::LudraRandom::Global();
    engine::CanvasGroup* fade = nullptr;
    if (lookingForPlayers) {
        lookingForPlayers->setActive(true);
        fade = lookingForPlayers->getComponent<engine::CanvasGroup>();
        if (fade == nullptr) {
            fade = &lookingForPlayers->addComponent<engine::CanvasGroup>();
        }
        // Set back to opaque, since an earlier run left it faded out.
        fade->alpha = 1.0f;
    }
    // Fixed before the first wait; without a race only the player's row is revealed.
    const std::size_t shown =
        std::min(raceEventPlayerWidgets.size(), _currentRaceEvent ? _currentRaceEvent->Opponents().size() + 1 : 1);
    if (shown > 0 && raceEventPlayerWidgets[0]) {
        raceEventPlayerWidgets[0]->Reveal();
    }
    co_await engine::wait::seconds(0.5);
    co_await engine::wait::seconds(random.Range(0.3f, 1.0f));
    for (std::size_t i = 1; i < shown; ++i) {
        if (raceEventPlayerWidgets[i]) {
            raceEventPlayerWidgets[i]->Reveal();
        }
        co_await engine::wait::seconds(random.Range(0.3f, 1.0f));
    }
    co_await engine::wait::seconds(0.2);
    float opacity = 1.0f;
    while (opacity > 0.0f) {
        // Five per second, so the fade takes about 0.2 seconds. The local value also ends the loop
        // when there is nothing to fade.
        opacity -= engine::Time::deltaTime() * 5.0f;
        if (fade != nullptr) {
            fade->alpha = std::max(0.0f, opacity);
        }
        co_await engine::wait::nextFrame();
    }
    if (lookingForPlayers) {
        lookingForPlayers->setActive(false);
    }
    // Set only after the fade, so LookingForPlayersShown stays false while the sequence runs.
    _showedLookingForPlayers = true;
}

} // namespace Ludra::Race::UI

ENGINE_COMPONENT(Ludra::Race::UI::RaceEventProgressPopup, "RaceEventProgressPopup");
