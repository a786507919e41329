/*
 * Boots the game along two paths that meet in `sdkActivated`: the Boot routine loads the saved
 * state and prepares a scene, while the publishing SDK reports ready in its own time.
 * ApplySdkReady needs the loaded state, so an early report is only noted and Boot applies it. The
 * prepared scene is held back until ApplySdkReady has run, either for a report or because the
 * timeout passed.
 */
#include "Quirn/Flow/StartingScreen.h"

#include "Quirn/State/GameManager.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/PublishingSdk.h"

#include <algorithm>

namespace Quirn::Common {

void StartingScreen::describe(engine::Fields<StartingScreen>& f) {
    f.field("waitTime", &StartingScreen::waitTime);
    f.field("monsters", &StartingScreen::monsters);
    f.field("sdkReadyTimeout", &StartingScreen::sdkReadyTimeout);
}

void StartingScreen::onCreate() {
    // The callback can fire after this component is gone, so it holds a Ref and tests it before
    // the call.
    engine::Ref<StartingScreen> self(this);
    engine::PublishingSdk::instance().setReadyCallback([self] {
        if (self) self->OnPublisherSdkReady();
    });
    // Comes after the callback is set, so a report made during initialization is not missed.
    engine::PublishingSdk::instance().initialize();
}

void StartingScreen::onStart() { startRoutine(Boot()); }

bool StartingScreen::IsLevelScene(const std::string& scene) {
    return std::find(levelScenes.begin(), levelScenes.end(), scene) != levelScenes.end();
}

engine::Routine StartingScreen::Boot() {
    GameManager& game = *GameManager::Instance();
    game.LoadGame();
    gameLoaded = true;
    // The ready handler needs the loaded monster index; a report that came first runs now.
    if (readyPending) ApplySdkReady(true);
    // A copy, because the name may be replaced below; `game.currentLevel` is then updated to
    // match.
    std::string scene = game.currentLevel;
    co_await engine::wait::nextFrame();

    // Only a level resumes: any other scene (the boot itself, a test scene) would loop or strand the player.
    if (!IsLevelScene(scene) || !world().sceneExists(scene)) {
        engine::log::warn("The saved scene '{}' is not one of the game's levels; starting at '{}'", scene,
                          game.firstLevel);
        scene = game.firstLevel;
        game.currentLevel = scene;
    } else if (scene == mappedLevelScene) {
        scene = mapperScene;
        game.currentLevel = scene;
    }
    auto operation = world().loadSceneAsync(scene);
    // Lets the scene load in the background while the switch to it waits for the SDK.
    operation->allowSceneActivation = false;
    // Counted from the start of the scene load, not from the start of the boot: a load begun at 2
    // s with a 10 s timeout gives up at 12 s.
    const float deadline = engine::Time::time() + sdkReadyTimeout;
    while (!operation->allowSceneActivation) {
        if (!sdkActivated && engine::Time::time() >= deadline) {
            engine::log::warn("The publishing SDK did not report ready within {} s; opening the game with its "
                              "remote values at their defaults",
                              sdkReadyTimeout);
            // Sets `sdkActivated`, so the check below opens the scene in this same pass.
            ApplySdkReady(false);
        }
        if (sdkActivated) {
            operation->allowSceneActivation = true;
            break;
        }
        co_await engine::wait::nextFrame();
    }
}

void StartingScreen::OnPublisherSdkReady() {
    // After a timeout the defaults stay for this run, so values do not change under a scene
    // already opened.
    if (sdkActivated) {
        engine::log::info("The publishing SDK reported ready after the boot went on without it; nothing changes");
        return;
    }
    if (!gameLoaded) {
        readyPending = true;
        return;
    }
    ApplySdkReady(true);
}

void StartingScreen::ApplySdkReady(bool sdkReady) {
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
        // Points into the list itself, so the list must not be resized while `_monster` is in use.
        game._monster = &monsters->monsters[static_cast<std::size_t>(game.monsterIndex)];
        for (auto& monster : monsters->monsters) {
            // Only the chosen monster keeps its data file; the others are released from the
            // registry and their references dropped.
            if (&monster == game._monster || !monster.jsonFile) continue;
            engine::AssetRegistry::release(monster.jsonFile->path());
            monster.jsonFile.reset();
        }
    } else {
        engine::log::error("The monster list is empty");
    }
    game.ABVariant = sdkReady ? engine::PublishingSdk::instance().remoteInt("RaceMeta", 1) : 1;
    // Set last, and for an empty list too, so the boot goes on either way.
    sdkActivated = true;
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::StartingScreen, "StartingScreen");
