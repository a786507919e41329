/*
 * Switches the panel's own object off when the run starts; nothing here switches it on again.
 */
#include "Project/Shop/ShopPanel.h"

#include "Runner/Boat/InputManager.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(ShopPanel, "ShopPanel");

void ShopPanel::onCreate() { InputManager::gameStartedEvent.add(this, &ShopPanel::Close); }

void ShopPanel::Close() { gameObject().setActive(false); }
