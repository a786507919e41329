/*
 * Makes and reuses the race screens and icons, keyed by race look, and decides which of them a
 * race needs. Race controller events lead to UpdateWidgets, which clears finished icons and then
 * builds what a created race still lacks; an icon tap or a join leads to OnOpenRacePopup, which
 * fills and shows screens already made. Initialize has to run first, since refreshes do nothing
 * without a controller. Claiming a prize hides the progress screen, whose close handler removes
 * the race and refreshes the icons.
 */
#include "Ludra/Race/UI/RaceEventUIController.h"

#include "Ludra/Race/RaceController.h"
#include "Ludra/Race/UI/RaceEventIconLayout.h"
#include "Ludra/Race/UI/RaceEventJoinPopup.h"
#include "Ludra/Race/UI/RaceEventProgressPopup.h"
#include "Ludra/Race/UI/RaceEventRewardPopup.h"
#include "Ludra/Race/UI/RaceIconWidget.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Ludra::Race::UI {

namespace {

// find leaves the map as it was, where operator[] would insert an empty entry. A missing entry and
// one whose object is gone both come back as nullptr, which MakeWidgets takes as a cue to make
// another.
template <class T> T* live(const std::map<SkinRaceData, engine::Ref<T>>& screens, const SkinRaceData& look) {
    const auto found = screens.find(look);
    return found == screens.end() ? nullptr : found->second.get();
}

// Points into the race's own data, so it is good for as long as that data is. The result is null
// without race data; the callers here test Created() before they dereference it.
const SkinRaceData* lookOf(const RaceEvent& race) {
    return race.CurrentRaceData() != nullptr ? &race.CurrentRaceData()->SkinRaceData : nullptr;
}

} // namespace

void RaceEventUIController::describe(engine::Fields<RaceEventUIController>& f) {
    f.field("joinSfx", &RaceEventUIController::joinSfx);
    f.field("claimSfx", &RaceEventUIController::claimSfx);
}

RaceEventJoinPopup* RaceEventUIController::JoinPopup(const SkinRaceData& look) const { return live(_joinPopups, look); }
RaceEventProgressPopup* RaceEventUIController::ProgressPopup(const SkinRaceData& look) const {
    return live(_progressPopups, look);
}
RaceEventRewardPopup* RaceEventUIController::RewardPopup(const SkinRaceData& look) const {
    return live(_rewardPopups, look);
}
RaceIconWidget* RaceEventUIController::Icon(const SkinRaceData& look) const { return live(_icons, look); }

void RaceEventUIController::Initialize(RaceController& raceController) {
    StopListening(); // a second initialisation listens once, not twice
    _raceController = &raceController;
    raceController.onRaceCreated.add(*this, [this](std::shared_ptr<RaceEvent>) { UpdateWidgets(); });
    raceController.onCompleteRaceEventGoal.add(*this, [this](std::shared_ptr<RaceEvent>) { UpdateWidgets(); });
    raceController.onRaceJoined.add(*this, [this](std::shared_ptr<RaceEvent> race) { OnRaceJoined(std::move(race)); });
    raceController.onForceUpdate.add(*this, [this] { UpdateWidgets(); });
    raceController.onRaceFinished.add(*this, [this](std::shared_ptr<RaceEvent> race, bool) { CloseOffer(*race); });
    _raceEventIconLayout = engine::findObjectOfType<RaceEventIconLayout>();
    UpdateWidgets();
}

void RaceEventUIController::onDestroy() { StopListening(); }

void RaceEventUIController::StopListening() {
    if (!_raceController) {
        return;
    }
    _raceController->onRaceCreated.removeAll(*this);
    _raceController->onCompleteRaceEventGoal.removeAll(*this);
    _raceController->onRaceJoined.removeAll(*this);
    _raceController->onForceUpdate.removeAll(*this);
    _raceController->onRaceFinished.removeAll(*this);
}

// An offer whose join window lapsed while it showed cannot be taken any more.
void RaceEventUIController::CloseOffer(const RaceEvent& race) {
    if (!race.Created()) {
        return;
    }
    // Races with the same look share one join screen, so the address check leaves it open when it
    // is offering some other race.
    auto* join = JoinPopup(*lookOf(race));
    if (join != nullptr && join->IsShown() && join->CurrentRace().get() == &race) {
        join->Hide();
    }
}

void RaceEventUIController::UpdateWidgets() {
    if (!_raceController) {
        return;
    }
    CleanFinishedIcons();
    if (!_raceEventIconLayout) {
        _raceEventIconLayout = engine::findObjectOfType<RaceEventIconLayout>();
    }
    const auto races = _raceController->GetAllActiveRaces();
    for (const auto& race : races) {
        if (race->Created()) {
            MakeWidgets(race);
        }
    }
}

void RaceEventUIController::CleanFinishedIcons() {
    // Icons leave with their scene: forget the ones that are gone.
    std::erase_if(_icons, [](const auto& entry) { return !entry.second; });
    // The erase above has to come first, because this loop dereferences the icons untested. A
    // cleaned icon stays in the map, and a race still in the active list can get it back later in
    // the same refresh.
    for (const auto& [look, icon] : _icons) {
        if (icon->CurrentRace() && icon->CurrentRace()->Finished()) {
            icon->Clean();
        }
    }
}

template <class Screen> Screen* RaceEventUIController::MakeScreen(const std::shared_ptr<engine::Template>& source) {
    if (!source) {
        engine::log::error("A race look names no template for one of its screens");
        return nullptr;
    }
    engine::GameObject& made = engine::instantiate(*source, &transform());
    auto* screen = made.getComponent<Screen>();
    if (screen == nullptr) {
        engine::log::error("Race screen template '{}' has no {} on its root", source->path(),
                           engine::simpleTypeName(typeid(Screen)));
        // The copy is already in the tree by now, so it is destroyed; nothing is stored on
        // failure, and the next refresh tries again.
        engine::destroy(made);
        return nullptr;
    }
    screen->SetController(_raceController.get());
    return screen;
}

void RaceEventUIController::MakeWidgets(const std::shared_ptr<RaceEvent>& race) {
    const SkinRaceData& look = *lookOf(*race);
    // Screens come before the icon: setting up the icon can open the join screen at once for a
    // first race, and OnOpenRacePopup shows nothing if that screen is not made yet.
    if (!JoinPopup(look)) {
        if (auto* join = MakeScreen<RaceEventJoinPopup>(look.JoinRacePopup)) {
            _joinPopups[look] = join;
            join->Setup(race);
        }
    }
    if (!ProgressPopup(look)) {
        if (auto* progress = MakeScreen<RaceEventProgressPopup>(look.MainRacePopup)) {
            _progressPopups[look] = progress;
            progress->Setup(race);
        }
    }
    if (!RewardPopup(look)) {
        if (auto* reward = MakeScreen<RaceEventRewardPopup>(look.ClaimRewardPopup)) {
            _rewardPopups[look] = reward;
        }
    }
    if (!_raceEventIconLayout) {
        return;
    }
    RaceIconWidget* icon = Icon(look);
    if (icon == nullptr) {
        if (!look.RaceMainIconUI) {
            engine::log::error("A race look names no icon template");
            return;
        }
        engine::GameObject& made = engine::instantiate(*look.RaceMainIconUI, &_raceEventIconLayout->transform());
        icon = made.getComponent<RaceIconWidget>();
        if (icon == nullptr) {
            engine::log::error("Race icon template '{}' has no RaceIconWidget on its root", look.RaceMainIconUI->path());
            engine::destroy(made);
            return;
        }
        _icons[look] = icon;
    }
    // Runs again on later refreshes. An icon that already holds a race keeps it and just redraws,
    // so of two races with one look the first set up has the icon.
    icon->Setup(*_raceController, race, [this](std::shared_ptr<RaceEvent> opened) { OnOpenRacePopup(std::move(opened)); });
}

void RaceEventUIController::OnOpenRacePopup(std::shared_ptr<RaceEvent> race) {
    if (!race || !race->Created()) {
        return;
    }
    const SkinRaceData& look = *lookOf(*race);
    // A race that finished without being joined skips this branch and gets the progress screen.
    if (!race->Joined() && !race->Finished()) {
        if (auto* join = JoinPopup(look)) {
            join->Setup(race);
            join->Show();
        }
        return;
    }
    auto* progress = ProgressPopup(look);
    if (progress == nullptr) {
        return;
    }
    progress->Setup(race);
    progress->Show();
    if (!race->Finished()) {
        return;
    }
    // Closing the screen of a finished race (with its button or through the claim) removes the race.
    progress->onClose = [this, race] {
        if (_raceController) {
            _raceController->CleanFinishedRace(race);
        }
        UpdateWidgets();
    };
    if (!race->HasReward()) {
        return;
    }
    if (auto* reward = RewardPopup(look)) {
        reward->Setup(race);
        reward->Show();
        // A Ref, not the raw pointer, lets the claim notice that the progress screen has been
        // destroyed.
        engine::Ref<RaceEventProgressPopup> closing(progress);
        // Set on each opening with a prize, because the reward screen drops the callback after a
        // claim.
        reward->onClaim = [this, closing] {
            Play(claimSfx);
            if (closing) {
                closing->Hide();
            }
        };
    }
}

void RaceEventUIController::OnRaceJoined(std::shared_ptr<RaceEvent> race) {
    if (!race->Created()) {
        return;
    }
    Play(joinSfx);
    if (auto* progress = ProgressPopup(*lookOf(*race))) {
        progress->ResetView();
    }
    // With the race now joined this takes the progress branch; the refresh after it moves the icon
    // to its joined look.
    OnOpenRacePopup(race);
    UpdateWidgets();
}

void RaceEventUIController::Play(const engine::Ref<engine::AudioSource>& sound) {
    if (sound) {
        sound->play();
    }
}

} // namespace Ludra::Race::UI

ENGINE_COMPONENT(Ludra::Race::UI::RaceEventUIController, "RaceEventUIController");
