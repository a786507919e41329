#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

// Places the runner course the level mapper chose (GameManager::levelPrefab) in the level scene.
class LevelInitiate : public engine::Component {
public:
    // Raised once the course is placed.
    static inline engine::OwnedEvent<LevelInitiate> levelInitiatedEvent;

    float levelZOffset = 0.0f;
    // A course the scene places itself (the tutorial's): nothing is created, it is only removed.
    engine::Ref<engine::GameObject> placedLevel;

    engine::GameObject* Level() const { return _level.get(); }
    // Removes the course (when the fight takes over).
    void DisableLevel();

    static void describe(engine::Fields<LevelInitiate>& f);

protected:
    void onStart() override;

private:
    engine::Ref<engine::GameObject> _level;
};
