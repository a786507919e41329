#include "Quirn/State/GameManager.h"

#include "Quirn/State/SaveLoadSystem.h"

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

void GameManager::LoadGame() {
    const std::optional<PlayerData> data = SaveLoadSystem::LoadPlayer();
    if (data) {
        currentLevel = data->level.value_or("");
        ResourceAt(0).totalAmount = data->resource;
        playCounter = data->playCounter;
        progressStartLevel = data->progressStartLevel;
        progressEndLevel = data->progressEndLevel;
        prices = data->prices;
        _pricesCapacity = data->pricesCapacity;
        monsterIndex = data->monsterIndex;
        return;
    }
    currentLevel = "VoxelLoaderNewRunnerTutorial";
    progressStartLevel = 1;
    progressEndLevel = 1;
}

} // namespace Quirn::Common
