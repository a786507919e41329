/*
 * Prepares the next level in the game manager before its scene opens. On start it picks a course,
 * makes the monster index valid, loads that monster's text and drops the previous one's, then
 * stores the results. Missing data is logged and the scene change still goes ahead.
 */
#include "LevelEnd/Setup/LevelMapper.h"

#include "Quirn/State/GameManager.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

using Quirn::Common::GameManager;

void LevelMap::describe(engine::Fields<LevelMap>& f) { f.field("levelPrefab", &LevelMap::levelPrefab); }

void LevelMapper::describe(engine::Fields<LevelMapper>& f) {
    f.field("monsters", &LevelMapper::monsters);
    f.field("levels", &LevelMapper::levels);
    f.field("transition", &LevelMapper::transition);
    f.field("levelName", &LevelMapper::levelName);
}

const LevelMap* LevelMapper::ChooseCourse() const {
    const int count = static_cast<int>(levels.size());
    if (count == 0) return nullptr;
    const int playCounter = GameManager::Instance()->playCounter;
    // The first plays go through the list in order, later ones are random. With 3 courses,
    // playCounter 1 gives index 0 and 3 gives index 2, while 4 or 0 falls to the random pick.
    const int index = playCounter - 1 < count && playCounter - 1 >= 0 ? playCounter - 1 : engine::Random::range(0, count);
    return &levels[static_cast<std::size_t>(index)];
}

void LevelMapper::onStart() {
    GameManager& game = *GameManager::Instance();
    const LevelMap* course = ChooseCourse();
    // Without courses or monsters the level could not be built; still open it rather than stall here.
    if (!course) engine::log::error("LevelMapper has no courses to choose from");

    const int monsterCount = monsters ? static_cast<int>(monsters->monsters.size()) : 0;
    if (monsterCount > 0) {
        if (game.monsterIndex < 0 || game.monsterIndex >= monsterCount) game.monsterIndex = 0;
        auto& monster = monsters->monsters[static_cast<std::size_t>(game.monsterIndex)];
        monster.jsonFile = engine::TextAsset::load("resources/Monsters/" + monster.fileName);
        if (!monster.jsonFile) engine::log::error("Monster text 'Monsters/{}' is missing", monster.fileName);
        // This points into the monster list itself, so the list must neither be freed nor resized
        // while the game manager uses it.
        game._monster = &monster;
        if (game.monsterIndex - 1 >= 0) {
            auto& previous = monsters->monsters[static_cast<std::size_t>(game.monsterIndex - 1)];
            if (previous.jsonFile) engine::AssetRegistry::release(previous.jsonFile->path());
            previous.jsonFile.reset();
        }
    } else {
        engine::log::error("LevelMapper has no monster list");
    }
    game.monsterCount = monsterCount;
    game.levelPrefab = course ? course->levelPrefab : nullptr;

    // The scene is opened last because LevelInitiate reads levelPrefab from the game manager when
    // it starts there.
    if (transition) world().loadScene(levelName);
}

ENGINE_COMPONENT(LevelMapper, "LevelMapper");
ENGINE_RECORD(LevelMap, "LevelMap");
