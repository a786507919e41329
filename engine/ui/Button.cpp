/*
 * Raises onClick for a touch released on the button it pressed, or for a call from code.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::pointerUp(int fingerId, glm::vec2 screenPoint, bool overThis) {
    // Read before the base call, which may reset pressedBy_.
    const bool wasPressedByThis = pressedBy_ == fingerId;
    Selectable::pointerUp(fingerId, screenPoint, overThis);
    if (wasPressedByThis && overThis) press();
}

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

} // namespace engine
