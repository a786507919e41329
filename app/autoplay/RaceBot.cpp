/*
 * Turns the race screen in front into at most one button to tap, and reports whether the other
 * bots must hold back. Each frame drive first deals with a finger due to lift, then waits out its
 * glance, and only then asks nextTarget. The busy flag and the target are separate answers: a
 * screen can be open with nothing to press yet, and it still keeps the finger.
 */
#include "app/autoplay/RaceBot.h"

#include "app/autoplay/ScreenTap.h"

#include "Ludra/Race/RaceEvent.h"
#include "Ludra/Race/UI/RaceEventJoinPopup.h"
#include "Ludra/Race/UI/RaceEventProgressPopup.h"
#include "Ludra/Race/UI/RaceEventRewardPopup.h"
#include "Ludra/Race/UI/RaceIconWidget.h"
#include "Runner/Boat/InputManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

using Ludra::Race::UI::RaceEventJoinPopup;
using Ludra::Race::UI::RaceEventProgressPopup;
using Ludra::Race::UI::RaceEventRewardPopup;
using Ludra::Race::UI::RaceIconWidget;
using autoplay::screenCentre;
using autoplay::tappable;

template <class Screen> Screen* shownScreen() {
    for (Screen* screen : engine::findObjectsOfType<Screen>()) {
        if (screen->IsShown()) return screen;
    }
    return nullptr;
}

// The screen's button of that name (the screens' templates name them).
engine::GameObject* buttonNamed(const engine::GameObject& screen, std::string_view name) {
    engine::GameObject* found = nullptr;
    // The name alone is not enough, the object must carry a Button too. The visitor asks to go on
    // only while nothing is found.
    screen.visitHierarchy(false, [&](const engine::GameObject& object) {
        if (object.name() == name && object.getComponent<engine::Button>()) found = const_cast<engine::GameObject*>(&object);
        return found == nullptr;
    });
    return found;
}

// Before the run starts: the start screen, where the icon can be tapped without steering the boat.
bool onStartScreen() {
    // With no InputManager in the scene this is not the start screen.
    const InputManager* input = InputManager::Instance();
    return input && !input->IsStarted();
}

} // namespace

// MetaBot mixes in another constant, so the two bots given one seed do not start their random
// numbers alike.
RaceBot::RaceBot(std::uint64_t seed) : rng_(seed ^ 0x5EA5EA5EULL) {}

// Open popups come before the icon, and the reward before the other two. Each sets busy before its
// button is looked for, so a missing button means waiting, not giving the frame away.
engine::GameObject* RaceBot::nextTarget(bool& busy) {
    if (auto* reward = shownScreen<RaceEventRewardPopup>()) {
        busy = true;
        return buttonNamed(reward->gameObject(), "ClaimButton");
    }
    if (auto* join = shownScreen<RaceEventJoinPopup>()) {
        busy = true;
        return buttonNamed(join->gameObject(), "JoinButton");
    }
    if (auto* progress = shownScreen<RaceEventProgressPopup>()) {
        busy = true;
        // Rivals are still being found: wait for them before closing.
        return progress->LookingForPlayersShown() ? buttonNamed(progress->gameObject(), "Close") : nullptr;
    }
    if (!onStartScreen()) return nullptr;
    for (RaceIconWidget* icon : engine::findObjectsOfType<RaceIconWidget>()) {
        const auto& race = icon->CurrentRace();
        // A race offered and not joined yet, or one that is over and waits for its result to be seen.
        if (race && (!race->Joined() || race->Finished()) && tappable(icon->gameObject())) {
            busy = true;
            return &icon->gameObject();
        }
    }
    return nullptr;
}

bool RaceBot::drive(double time, engine::TouchFeed& feed) {
    if (finger_.lift(feed)) return true;
    if (time < lookAgainAt_) return false;
    bool busy = false;
    engine::GameObject* target = nextTarget(busy);
    if (!target) {
        finger_.forget();
        // Only an idle look is put off: at time 10.0 the next one comes at 10.25 on the start
        // screen, else at 11.0. An open popup is looked at every frame.
        if (!busy) lookAgainAt_ = time + (onStartScreen() ? kGlance : kGlanceWhilePlaying);
        return busy;
    }
    if (finger_.tapWhenRead(time, feed, rng_, *target)) {
        // Counted only when tapWhenRead returns true; taps on the icon or "Close" change neither
        // count.
        if (target->name() == "JoinButton") ++joins_;
        if (target->name() == "ClaimButton") ++claims_;
    }
    // Also true while the tap is still to come, so no other finger gets in first.
    return true;
}
