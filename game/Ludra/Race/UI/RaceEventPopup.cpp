/*
 * Common behaviour of the race screens: switching the object on and off, running the callbacks and
 * filling the shared texts. A derived Setup calls TakeRace first and goes on only if it returns a
 * definition.
 */
#include "Ludra/Race/UI/RaceEventPopup.h"

#include "Ludra/Race/RaceController.h"
#include "Ludra/Race/RaceEvent.h"
#include "Ludra/Race/UI/RewardWidget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Ludra::Race::UI {

void RaceEventPopup::describe(engine::Fields<RaceEventPopup>& f) {
    f.method("Show", &RaceEventPopup::Show);
    f.method("Hide", &RaceEventPopup::Hide);
}

void RaceEventPopup::onCreate() { gameObject().setActive(false); }

void RaceEventPopup::Show() {
    gameObject().setActive(true);
    // Unlike onClose, this callback stays set and runs on every Show.
    if (onShow) {
        onShow();
    }
}

void RaceEventPopup::Hide() {
    gameObject().setActive(false);
    // Moved out and cleared before the call, so the callback can set a new onClose for the next
    // time, and a Hide from within it does not run it again.
    auto close = std::move(onClose);
    onClose = nullptr;
    if (close) {
        close();
    }
}

const RaceEventData* RaceEventPopup::TakeRace(std::shared_ptr<RaceEvent> race, const engine::Ref<engine::Text>& title,
                                              const engine::Ref<engine::Text>& description,
                                              const engine::Ref<RewardWidget>& rewards) {
    // Kept even when it has no definition, so CurrentRace changes although the texts do not.
    _currentRaceEvent = std::move(race);
    const RaceEventData* definition = _currentRaceEvent ? _currentRaceEvent->CurrentRaceData() : nullptr;
    if (definition == nullptr) {
        return nullptr;
    }
    if (title) {
        title->setText(definition->Title);
    }
    if (description) {
        // The text depends on the player's level as held by the race, not on the definition alone.
        description->setText(definition->Description(_currentRaceEvent->LevelPlayer()));
    }
    if (rewards) {
        rewards->Setup(*definition);
    }
    return definition;
}

bool RaceEventPopup::IsShown() const { return gameObject().activeInHierarchy(); }

void RaceEventPopup::SetController(RaceController* controller) { _raceController = controller; }

} // namespace Ludra::Race::UI
