/*
 * Switches its own game object off at creation while playCounter is below kFirstLevel.
 */
#include "meta/Menus/BoatsButton.h"

#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(BoatsButton, "BoatsButton");

void BoatsButton::onCreate() {
    if (Quirn::Common::GameManager::Instance()->playCounter < kFirstLevel) gameObject().setActive(false);
}
