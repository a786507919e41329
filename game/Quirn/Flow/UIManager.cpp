/*
 * Writes the texts and switches the panels of a level's display when other code, such as
 * LevelManager, asks for it. It keeps no amounts of its own: they arrive as finished strings or
 * are formatted from the Resource totals. A resource's id is its position in resourcesText, so the
 * order of that list must match the order of the resources.
 */
#include "Quirn/Flow/UIManager.h"

#include "Quirn/Flow/Utils.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quirn::Common {
namespace {

// An unset panel is skipped, so a scene can leave out the ones it does not need.
void show(const engine::Ref<engine::GameObject>& panel, bool visible) {
    if (panel) panel->setActive(visible);
}

} // namespace

void UIManager::describe(engine::Fields<UIManager>& f) {
    f.field("resourcesText", &UIManager::resourcesText);
    f.field("currentLevelText", &UIManager::currentLevelText);
    f.field("fade", &UIManager::fade);
    f.field("inGameMenu", &UIManager::inGameMenu);
    f.field("rewardUi1", &UIManager::rewardUi1);
    f.field("rewardUi2", &UIManager::rewardUi2);
    f.field("rewardUi3", &UIManager::rewardUi3);
    f.field("rewardUi4", &UIManager::rewardUi4);
    f.field("winUi", &UIManager::winUi);
    f.field("gameStartMenu", &UIManager::gameStartMenu);
    f.field("stickerMenu", &UIManager::stickerMenu);
    f.field("gameOverMenu", &UIManager::gameOverMenu);
    f.field("startButton", &UIManager::startButton);
    f.field("doneButton", &UIManager::doneButton);
    f.field("nextLevelButton", &UIManager::nextLevelButton);
    f.field("restartButton", &UIManager::restartButton);
    f.field("rewardImage1", &UIManager::rewardImage1);
    f.field("rewardImage2", &UIManager::rewardImage2);
    f.field("rewardImage3", &UIManager::rewardImage3);
    f.field("rewardImage4", &UIManager::rewardImage4);
    f.field("rewardName1", &UIManager::rewardName1);
    f.field("rewardName2", &UIManager::rewardName2);
    f.field("rewardName3", &UIManager::rewardName3);
    f.field("rewardName4", &UIManager::rewardName4);
    f.method("GameStarted", &UIManager::GameStarted);
    f.method("GameOver", &UIManager::GameOver);
    f.method("EnableRestart", &UIManager::EnableRestart);
    f.method("ActivateDoneButton", &UIManager::ActivateDoneButton);
    f.method("DeActivateDoneButton", &UIManager::DeActivateDoneButton);
    f.method("GameFinished", &UIManager::GameFinished);
}

void UIManager::IncreaseResource(int resourceId, const std::string& amount) {
    // With 3 texts, ids 0 to 2 are accepted; -1 and 3 are logged and nothing is shown.
    if (resourceId < 0 || resourceId >= static_cast<int>(resourcesText.size())) {
        engine::log::error("No money text for resource {}", resourceId);
        return;
    }
    // Despite the method's name nothing is added: amount is the full new total, already formatted,
    // and replaces the old text.
    resourcesText[static_cast<std::size_t>(resourceId)]->setText(amount);
}

// The caller passes the complete text, such as "Level 3", not just the number.
void UIManager::UpdateLevelOnStart(const std::string& level) { currentLevelText->setText(level); }

void UIManager::UpdateResourcesOnStart(const std::vector<engine::Ref<Resource>>& resources) {
    // More texts than resources is a content error: show what exists and say so.
    if (resourcesText.size() > resources.size())
        engine::log::error("The display has {} money texts for {} resources", resourcesText.size(), resources.size());
    // The smaller size keeps both lists in range. With 5 texts and 3 resources the last two texts
    // keep their content; with 3 texts and 5 resources the last two resources are not shown, and
    // nothing is logged.
    const std::size_t count = std::min(resourcesText.size(), resources.size());
    // Uses the same formatter as LevelManager, so the first amounts look like the later updates.
    for (std::size_t i = 0; i < count; ++i) resourcesText[i]->setText(Utils::FormatNumber(resources[i]->totalAmount));
}

// Makes the same switch between these two panels as LevelManager::StartLevel.
void UIManager::GameStarted() {
    show(inGameMenu, true);
    show(gameStartMenu, false);
}

// Only adds the menu; panels already visible stay so.
void UIManager::GameOver() { show(gameOverMenu, true); }

void UIManager::EnableRestart() { show(restartButton, true); }

void UIManager::ActivateDoneButton() { show(doneButton, true); }

void UIManager::DeActivateDoneButton() { show(doneButton, false); }

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::UIManager, "UIManager");
