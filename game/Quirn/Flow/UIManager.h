/*
 * Gathers the references to a level's texts, images, menus and buttons, together with the methods
 * that change them. The fields are public and shared: LevelManager switches several of the menus
 * and animates the fade image directly, so a panel's state can change without a call to this
 * class.
 */
#pragma once
#include "Quirn/State/Resource.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace engine {
// Declared only, since the fields just hold Refs to these types; UIManager.cpp includes the full
// headers it needs to call them.
class Text;
class Image;
class Button;
} // namespace engine

namespace Quirn::Common {

// The level's head-up display and menu switcher.
class UIManager : public engine::Component {
public:
    // Indexed by resource id.
    std::vector<engine::Ref<engine::Text>> resourcesText;
    engine::Ref<engine::Text> currentLevelText;
    // LevelManager scales this up to open the level and down to close it.
    engine::Ref<engine::Image> fade;
    engine::Ref<engine::GameObject> inGameMenu;
    engine::Ref<engine::GameObject> rewardUi1, rewardUi2, rewardUi3, rewardUi4;
    engine::Ref<engine::GameObject> winUi;
    engine::Ref<engine::GameObject> gameStartMenu;
    engine::Ref<engine::GameObject> stickerMenu;
    engine::Ref<engine::GameObject> gameOverMenu;
    engine::Ref<engine::GameObject> startButton;
    engine::Ref<engine::GameObject> doneButton;
    std::vector<engine::Ref<engine::GameObject>> nextLevelButton;
    engine::Ref<engine::GameObject> restartButton;
    std::vector<engine::Ref<engine::Image>> rewardImage1, rewardImage2, rewardImage3, rewardImage4;
    std::vector<engine::Ref<engine::Text>> rewardName1, rewardName2, rewardName3, rewardName4;

    static void describe(engine::Fields<UIManager>& f);

    void IncreaseResource(int resourceId, const std::string& amount);
    // Virtual, so a derived display can replace the start texts while LevelManager keeps calling
    // through UIManager.
    virtual void UpdateLevelOnStart(const std::string& level);
    virtual void UpdateResourcesOnStart(const std::vector<engine::Ref<Resource>>& resources);
    void GameStarted();
    void GameOver();
    void EnableRestart();
    void ActivateDoneButton();
    void DeActivateDoneButton();
    void GameFinished() {}
};

} // namespace Quirn::Common
