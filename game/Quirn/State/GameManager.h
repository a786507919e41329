#pragma once
#include "BoatScriptable/MonsterScriptableObject.h"
#include "engine/content/Fields.h"
#include "Quirn/State/QuirnSingleton.h"
#include "Quirn/Save/PlayerData.h"
#include "Quirn/State/Resource.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Template;
class TextAsset;
} // namespace engine

namespace Quirn::Common {

class LevelManager;

// The game state of a run: level counter, scene to resume, current monster, money.
class GameManager : public QuirnSingleton<GameManager> {
public:
    int ABVariant = 0;
    engine::Ref<LevelManager> levelManager;
    std::string firstLevel = "VoxelLoaderNewRunnerTutorial";
    std::string currentLevel;
    MonsterScriptableObject::MonsterSceneData* _monster = nullptr;
    int monsterCount = 0;
    std::shared_ptr<engine::Template> levelPrefab;
    int monsterIndex = 0;
    // Absent (no array at all) only for a manager created on demand.
    std::optional<std::vector<engine::Ref<Resource>>> resources;
    int playCounter = 1;
    int progressStartLevel = 0;
    int progressEndLevel = 0;
    std::vector<float> prices;

    void NextMonster();
    bool NextMonsterLoaded();
    void SetMonster(MonsterScriptableObject::MonsterSceneData* monster) { _monster = monster; }
    MonsterScriptableObject::MonsterSceneData* CurrentMonster() const { return _monster; }
    bool CurrentMonsterStarted() const;
    void CurrentMonsterStart();
    std::shared_ptr<engine::TextAsset> CurrentMonsterJSON() const;
    void SetLevel(const std::string& level) { currentLevel = level; }
    void IncreaseResource(int resourceId, float amount);
    float GetResource(int resourceId) const;
    void SaveGame();
    void IncreasePlayCount();
    void LoadGame();

    static void describe(engine::Fields<GameManager>& f);

    // The stored list's capacity, so a loaded file writes back the same bytes.
    int pricesCapacity() const { return _pricesCapacity; }

protected:
    void onCreate() override;

private:
    Resource& ResourceAt(int resourceId) const;
    void ApplySaved(const PlayerData& data);

    bool _newMonster = false;
    int _pricesCapacity = 0;
};

} // namespace Quirn::Common
