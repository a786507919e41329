/*
 * Decides once, at creation, whether the card stays: too early a level switches the object off
 * without subscribing, otherwise the run's start event calls the same hide method that is also
 * registered by name.
 */
#include "meta/Menus/CrossPromoActivator.h"

#include "Quirn/State/GameManager.h"
#include "Runner/Boat/InputManager.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(CrossPromoActivator, "CrossPromoActivator");

void CrossPromoActivator::describe(engine::Fields<CrossPromoActivator>& f) {
    f.method("DisableCrossPromo", &CrossPromoActivator::DisableCrossPromo);
}

void CrossPromoActivator::onCreate() {
    if (Quirn::Common::GameManager::Instance()->playCounter < kFirstLevel) {
        gameObject().setActive(false);
        return;
    }
    InputManager::gameStartedEvent.add(this, &CrossPromoActivator::DisableCrossPromo);
}

void CrossPromoActivator::DisableCrossPromo() { gameObject().setActive(false); }
