/*
 * Sells a bigger volley in two steps from one button: a press asks for a video, and the placement
 * that comes back tells which step was paid. The _doubleShoot flag picks the placement, so this
 * button asks for the triple only after the double's reward. The static events carry the result to
 * RunnerShooter, which subscribes to both.
 */
#include "Project/Offers/DoubleShootButton.h"

#include "Project/Finish/LevelEnd.h"
#include "Project/Offers/OfferButtons.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(DoubleShootButton, "DoubleShootButton");

void DoubleShootButton::describe(engine::Fields<DoubleShootButton>& f) {
    f.field("buttonText", &DoubleShootButton::buttonText);
    f.field("tripleShootImage", &DoubleShootButton::tripleShootImage);
    f.field("doubleShootImage", &DoubleShootButton::doubleShootImage);
    f.field("button", &DoubleShootButton::button);
    f.method("DoubleShot", &DoubleShootButton::DoubleShot);
    f.method("DisableDoubleShoot", &DoubleShootButton::DisableDoubleShoot);
}

void DoubleShootButton::onCreate() {
    LevelEnd::levelEndEvent.add(this, &DoubleShootButton::DisableDoubleShoot);
    if (Quirn::Common::GameManager::Instance()->playCounter <= 4) ButtonObject().setActive(false);
}

void DoubleShootButton::onEnable() {
    RewardedOffer::onEnable();
    SetOfferButton(button.get(), VideoAvailable(), 0.05f);
}

void DoubleShootButton::DoubleShot() { ShowVideo(_doubleShoot ? PLACEMENT_NAME_TRIPLE : PLACEMENT_NAME); }

void DoubleShootButton::OnRewarded(const std::string& placement) {
    if (placement == PLACEMENT_NAME) {
        // The flag goes first, so a listener that asks BoughtDouble() during the event already
        // gets true.
        _doubleShoot = true;
        doubleShotEvent.raise();
        EnableTripleShoot();
    } else if (placement == PLACEMENT_NAME_TRIPLE) {
        tripleShotEvent.raise();
        ButtonObject().setActive(false);
    }
}

void DoubleShootButton::EnableTripleShoot() {
    if (doubleShootImage) doubleShootImage->gameObject().setActive(false);
    if (tripleShootImage) tripleShootImage->gameObject().setActive(true);
    if (buttonText) buttonText->setText("Triple Shoot");
    // With no second video ready, the button stays visible but stops taking presses.
    if (!VideoAvailable()) SetOfferButton(button.get(), false);
}

void DoubleShootButton::DisableDoubleShoot() { ButtonObject().setActive(false); }
