#include "Quirn/Flow/StartingScreen.h"

#include "Quirn/State/GameManager.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/PublishingSdk.h"

namespace Quirn::Common {

void StartingScreen::describe(engine::Fields<StartingScreen>& f) {
    f.field("waitTime", &StartingScreen::waitTime);
    f.field("monsters", &StartingScreen::monsters);
    f.field("sdkReadyTimeout", &StartingScreen::sdkReadyTimeout);
}

void StartingScreen::onCreate() {
    engine::Ref<StartingScreen> self(this);
    engine::PublishingSdk::instance().setReadyCallback([self] {
        if (self) self->OnPublisherSdkReady();
    });
    engine::PublishingSdk::instance().initialize();
}

void StartingScreen::onStart() { startRoutine(Boot()); }

engine::Routine StartingScreen::Boot() {
    GameManager& game = *GameManager::Instance();
    game.LoadGame();
    gameLoaded = true;
    // The ready handler needs the loaded monster index; a report that came first runs now.
    if (readyPending) ApplySdkReady();
    std::string scene = game.currentLevel;
    co_await engine::wait::nextFrame();

    if (!world().sceneExists(scene)) scene = game.firstLevel;
    auto operation = world().loadSceneAsync(scene);
    operation->allowSceneActivation = false;
    const float deadline = engine::Time::time() + sdkReadyTimeout;
    while (!operation->allowSceneActivation) {
        if (!sdkActivated && engine::Time::time() >= deadline) {
            engine::log::warn("The publishing SDK did not report ready within {} s; opening the game anyway",
                              sdkReadyTimeout);
            sdkActivated = true;
        }
        if (sdkActivated) {
            operation->allowSceneActivation = true;
            break;
        }
        co_await engine::wait::nextFrame();
    }
}

void StartingScreen::OnPublisherSdkReady() {
    if (!gameLoaded) {
        readyPending = true;
        return;
    }
    ApplySdkReady();
}

void StartingScreen::ApplySdkReady() {
    readyPending = false;
    GameManager& game = *GameManager::Instance();
    const int count = monsters ? static_cast<int>(monsters->monsters.size()) : 0;
    game.monsterCount = count;
    if (count > 0) {
        // A stored index past the list (the list shrank in an update) starts over at the first monster.
        if (game.monsterIndex < 0 || game.monsterIndex >= count) {
            engine::log::warn("Stored monster {} is past the list of {}; starting at the first", game.monsterIndex,
                              count);
            game.monsterIndex = 0;
        }
        game._monster = &monsters->monsters[static_cast<std::size_t>(game.monsterIndex)];
        for (auto& monster : monsters->monsters) {
            if (&monster == game._monster || !monster.jsonFile) continue;
            engine::AssetRegistry::release(monster.jsonFile->path());
            monster.jsonFile.reset();
        }
    } else {
        engine::log::error("The monster list is empty");
    }
    game.ABVariant = engine::PublishingSdk::instance().remoteInt("RaceMeta", 1);
    sdkActivated = true;
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::StartingScreen, "StartingScreen");
