/*
 * Looks up the text on its own object at creation and fills it at start, then restarts its
 * animation; without a text nothing happens.
 */
#include "meta/Menus/LevelEndMoney.h"

#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(LevelEndMoney, "LevelEndMoney");

void LevelEndMoney::onCreate() { _text = gameObject().getComponent<engine::Text>(); }

void LevelEndMoney::onStart() {
    if (!_text) return;
    Quirn::Common::LevelManager* level = Quirn::Common::GameManager::Instance()->levelManager.get();
    _text->richText = true;
    // With no level manager the tags enclose an empty string.
    _text->setText("<bounce>" + (level ? level->levelMoney : std::string()) + "</bounce>");
    _text->restartAnimation();
}
