/*
 * Once the game has started, each update walks a copy of the touch list and calls one handler per
 * touch according to its phase. The handlers ignore the touch they are given: they read touch 0
 * again, drop out if it lies over the interface, and raise the static events. Those events belong
 * to the class, so listeners hear every instance.
 */
#include "Quirn/Input/MobileControls.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"

#include <vector>

namespace Quirn::Common {

void MobileControls::describe(engine::Fields<MobileControls>& f) {
    f.field("camera", &MobileControls::camera);
    f.field("vertical", &MobileControls::vertical);
    f.field("horizontal", &MobileControls::horizontal);
    f.field("flag", &MobileControls::flag);
    f.method("StartGame", &MobileControls::StartGame);
}

void MobileControls::onEnable() { engine::Input::setMultiTouchEnabled(true); }

void MobileControls::onDisable() { engine::Input::setMultiTouchEnabled(false); }

// With two fingers moving, Moved runs twice in the frame and both runs report touch 0.
void MobileControls::onUpdate() {
    if (!_gameStarted) return;
    // A listener may change the list (a script feed publishing); walk this frame's copy.
    const std::vector<engine::Touch> touches = engine::Input::touches();
    for (const engine::Touch& touch : touches) {
        switch (touch.phase) {
        case engine::TouchPhase::Began: Began(touch); break;
        case engine::TouchPhase::Moved: Moved(touch); break;
        case engine::TouchPhase::Ended: Ended(touch); break;
        case engine::TouchPhase::Stationary: Stationary(touch); break;
        // A cancelled touch raises no event, so a listener cannot count on EndedTouch after each
        // BeganTouch.
        case engine::TouchPhase::Canceled: break;
        }
    }
}

bool MobileControls::FirstTouchAccepted() const {
    if (flag) return true;
    return !engine::EventSystem::isPointerOverUI(engine::Input::getTouch(0).fingerId);
}

engine::Ray MobileControls::FirstTouchRay() const {
    // Needs `camera` to be assigned, as it is used without a check.
    return camera->screenPointToRay(engine::Input::getTouch(0).position);
}

void MobileControls::Began(const engine::Touch&) {
    if (!FirstTouchAccepted()) return;
    BeganTouch.raise(FirstTouchRay());
}

void MobileControls::Moved(const engine::Touch&) {
    if (!FirstTouchAccepted()) return;
    // Copied before anything is raised, so the values below still describe this touch if a
    // listener changes the list.
    const engine::Touch first = engine::Input::getTouch(0);
    MovedTouch.raise(FirstTouchRay());
    MoveTouch.raise(first);
    // Stored after MovedTouch and MoveTouch but before ControllerValue: listeners of the first two
    // still see the previous movement in these fields.
    horizontal = first.deltaPosition.x;
    vertical = first.deltaPosition.y;
    ControllerValue.raise(glm::vec2(horizontal, vertical));
}

void MobileControls::Ended(const engine::Touch&) {
    if (!FirstTouchAccepted()) return;
    EndedTouch.raise(FirstTouchRay());
}

void MobileControls::Stationary(const engine::Touch&) {
    if (!FirstTouchAccepted()) return;
    const engine::Touch first = engine::Input::getTouch(0);
    horizontal = first.deltaPosition.x;
    vertical = first.deltaPosition.y;
    // Raised after the fields are updated, without a ControllerValue event.
    StationaryTouch.raise(FirstTouchRay());
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::MobileControls, "MobileControls");
