/*
 * Sets whether an offer button can be pressed and starts or stops its punch loop.
 */
#include "Project/Offers/OfferButtons.h"

#include "Project/Tweens/Tweener.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

void SetOfferButton(engine::Button* button, bool interactable, float punchStrength) {
    if (!button) return;
    button->interactable = interactable;
    auto* tweener = button->gameObject().getComponent<Tweener>();
    if (!tweener) return;
    // Old tweens go first, so repeated calls do not stack loops and a disabled button is left
    // still.
    engine::tween::killTweensOf(button->transform(), true);
    if (interactable) tweener->PunchLoop(glm::vec3(punchStrength), 1.0f, 1, 0.5f);
}
