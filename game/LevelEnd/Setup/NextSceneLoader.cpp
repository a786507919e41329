#include "LevelEnd/Setup/NextSceneLoader.h"

#include "LevelEnd/Monster/Monster.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"

void NextSceneLoader::onCreate() {
    Quirn::Common::LevelManager::gotoNextScene.add(*this, [] {
        // A standing monster saves its damage first and loads the next scene itself.
        if (engine::findObjectOfType<Monster>()) return;
        auto& levelManager = Quirn::Common::GameManager::Instance()->levelManager;
        if (levelManager) levelManager->LoadNextScene();
    });
}

ENGINE_COMPONENT(NextSceneLoader, "NextSceneLoader");
