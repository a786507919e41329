#include "Quirn/State/GameManager.h"

#include "Quirn/State/SaveLoadSystem.h"

#include "engine/core/Log.h"

#include <cmath>
#include <stdexcept>

namespace Quirn::Common {

void GameManager::onCreate() {
    QuirnSingleton<GameManager>::onCreate();
    if (!IsRegisteredInstance()) return;
    if (resources) return;
    // Created on demand: one money resource, unbounded until a save file says otherwise.
    Resource& money = gameObject().addComponent<Resource>();
    money.totalAmount = std::numeric_limits<float>::infinity();
    resources = std::vector<engine::Ref<Resource>>{engine::Ref<Resource>(money)};
}

void GameManager::NextMonster() {
    monsterIndex = monsterIndex + 1 < monsterCount ? monsterIndex + 1 : 0;
    SaveLoadSystem::SavePlayer(*Instance());
    _newMonster = true;
}

bool GameManager::NextMonsterLoaded() {
    const bool wasNew = _newMonster;
    _newMonster = false;
    return wasNew;
}

bool GameManager::CurrentMonsterStarted() const {
    if (!_monster) throw engine::MissingReferenceError("no current monster");
    return _monster->started;
}

void GameManager::CurrentMonsterStart() {
    if (!_monster) throw engine::MissingReferenceError("no current monster");
    _monster->started = true;
}

std::shared_ptr<engine::TextAsset> GameManager::CurrentMonsterJSON() const {
    if (!_monster) throw engine::MissingReferenceError("no current monster");
    return _monster->jsonFile;
}

Resource& GameManager::ResourceAt(int resourceId) const {
    if (!resources || resourceId < 0 || resourceId >= static_cast<int>(resources->size()))
        throw std::out_of_range("resource id " + std::to_string(resourceId) + " is not configured");
    return *(*resources)[static_cast<std::size_t>(resourceId)];
}

void GameManager::IncreaseResource(int resourceId, float amount) { ResourceAt(resourceId).IncreaseResource(amount); }

float GameManager::GetResource(int resourceId) const { return ResourceAt(resourceId).totalAmount; }

void GameManager::SaveGame() { SaveLoadSystem::SavePlayer(*this); }

void GameManager::IncreasePlayCount() {
    // The level number stops at the largest int rather than wrapping to a negative level.
    if (playCounter < std::numeric_limits<int>::max()) playCounter += 1;
}

void GameManager::LoadGame() {
    try {
        if (const std::optional<PlayerData> data = SaveLoadSystem::LoadPlayer()) {
            ApplySaved(*data);
            return;
        }
    } catch (const std::exception& failure) {
        // Whatever goes wrong with the player file, the boot goes on, with a new game.
        engine::log::error("The player file cannot be loaded ({}); starting a new game", failure.what());
    }
    currentLevel = "VoxelLoaderNewRunnerTutorial";
    progressStartLevel = 1;
    progressEndLevel = 1;
}

void GameManager::ApplySaved(const PlayerData& data) {
    Resource& money = ResourceAt(0); // throws before anything is changed
    currentLevel = data.level.value_or("");
    if (std::isnan(data.resource)) {
        // NaN would stay NaN through every credit and save: the money field alone is damaged.
        engine::log::error("The saved money is not a number; it starts at 0");
        money.totalAmount = 0.0f;
    } else {
        money.totalAmount = data.resource;
    }
    playCounter = data.playCounter;
    progressStartLevel = data.progressStartLevel;
    progressEndLevel = data.progressEndLevel;
    prices = data.prices;
    _pricesCapacity = data.pricesCapacity;
    monsterIndex = data.monsterIndex;
}

} // namespace Quirn::Common
