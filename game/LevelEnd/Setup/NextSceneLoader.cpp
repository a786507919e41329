#include "LevelEnd/Setup/NextSceneLoader.h"

#include "Quirn/State/GameManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "engine/content/ComponentRegistry.h"

void NextSceneLoader::onCreate() {
    Quirn::Common::LevelManager::gotoNextScene.add(*this, [] {
        auto& levelManager = Quirn::Common::GameManager::Instance()->levelManager;
        if (levelManager) levelManager->LoadNextScene();
    });
}

ENGINE_COMPONENT(NextSceneLoader, "NextSceneLoader");
