#include "Ludra/Race/UI/RaceEventPopup.h"

#include "Ludra/Race/RaceController.h"

#include "engine/core/GameObject.h"

namespace Ludra::Race::UI {

void RaceEventPopup::describe(engine::Fields<RaceEventPopup>& f) {
    f.method("Show", &RaceEventPopup::Show);
    f.method("Hide", &RaceEventPopup::Hide);
}

void RaceEventPopup::onCreate() { gameObject().setActive(false); }

void RaceEventPopup::Show() {
    gameObject().setActive(true);
    if (onShow) {
        onShow();
    }
}

void RaceEventPopup::Hide() {
    gameObject().setActive(false);
    auto close = std::move(onClose);
    onClose = nullptr;
    if (close) {
        close();
    }
}

bool RaceEventPopup::IsShown() const { return gameObject().activeInHierarchy(); }

void RaceEventPopup::SetController(RaceController* controller) { _raceController = controller; }

} // namespace Ludra::Race::UI
