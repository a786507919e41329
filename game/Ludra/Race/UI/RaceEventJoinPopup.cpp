/*
 * Fills the offer screen from a race's definition and counts its timer down each frame. Setup goes
 * through the base's TakeRace, which keeps the race that Join later hands to the controller by id.
 * The countdown is display only: reaching zero neither hides the screen nor withdraws the offer.
 */
#include "Ludra/Race/UI/RaceEventJoinPopup.h"

#include "Ludra/Core/LudraExtensions.h"
#include "Ludra/Race/RaceController.h"
#include "Ludra/Race/UI/RaceSprites.h"
#include "Ludra/Race/UI/RewardWidget.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Ludra::Race::UI {

void RaceEventJoinPopup::describe(engine::Fields<RaceEventJoinPopup>& f) {
    f.base<RaceEventPopup>();
    f.field("imagePopup", &RaceEventJoinPopup::imagePopup);
    f.field("titleLabel", &RaceEventJoinPopup::titleLabel);
    f.field("descriptionLabel", &RaceEventJoinPopup::descriptionLabel);
    f.field("timer", &RaceEventJoinPopup::timer);
    f.field("rewardWidget", &RaceEventJoinPopup::rewardWidget);
    f.method("Join", &RaceEventJoinPopup::Join);
}

void RaceEventJoinPopup::Setup(std::shared_ptr<RaceEvent> race) {
    // Without a definition the picture and the timer keep what they showed before.
    const RaceEventData* definition = TakeRace(std::move(race), titleLabel, descriptionLabel, rewardWidget);
    if (definition == nullptr) {
        return;
    }
    if (imagePopup) {
        // If no picture loads, the image keeps its present sprite.
        if (auto picture = RaceSprites::Load(definition->ImagePopup)) {
            imagePopup->sprite = picture;
        }
    }
    // How long the race will run once joined, not how long the offer stays open.
    timeToJoin = static_cast<float>(definition->TimeToCompleteInMinutes) * 60.0f;
    // Shown at once, so the old time is not seen until the next update; 90 minutes start as 5400
    // seconds.
    ShowTimer();
}

void RaceEventJoinPopup::onUpdate() {
    // Never below zero: a timer must not read "-1m".
    timeToJoin = std::max(0.0f, timeToJoin - engine::Time::deltaTime());
    ShowTimer();
}

void RaceEventJoinPopup::ShowTimer() {
    if (timer) {
        timer->setText(Core::LudraExtensions::ToTimeString(timeToJoin));
    }
}

void RaceEventJoinPopup::Join() {
    if (_currentRaceEvent && _raceController) {
        _raceController->JoinRace(_currentRaceEvent->Id());
    } else {
        engine::log::error("The join screen has no race or no controller to join with");
    }
    // Hides even when joining was not possible, and so runs the base's onClose after the join
    // call.
    Hide();
}

} // namespace Ludra::Race::UI

ENGINE_COMPONENT(Ludra::Race::UI::RaceEventJoinPopup, "RaceEventJoinPopup");
