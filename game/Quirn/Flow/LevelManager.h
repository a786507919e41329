#pragma once
#include "engine/content/ContentEvent.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace Quirn::Common {

class CoinsManager;
class UIManager;

// The flow of one level scene: level and money display, resource changes, the transitions out.
class LevelManager : public engine::Component {
public:
    static inline engine::OwnedEvent<LevelManager> gotoNextScene;
    // A resource credited through UpdateResource: its id and the amount (coins are resource 0).
    static inline engine::OwnedEvent<LevelManager, int, float> resourceUpdatedEvent;

    bool tuto = false;
    engine::ContentEvent startEvent;
    engine::ContentEvent levelSuccessfullEvent;
    engine::ContentEvent restartEvent;
    engine::Event<> startGotoNextScene;
    // Raised in a transition right after the raised level counter was saved (or the save was tried).
    // Whatever else counts a level left keeps its own record after this, so a kill between the two
    // writes loses that count rather than repeating it when the level is played again.
    engine::Event<> levelSavedEvent;
    int numberOfResources = 5;
    std::string currentLevel;
    std::string nextLevel = "TransitionSceneCube";
    engine::Ref<engine::Image> image;
    float startFadeTime = 0.0f;
    float endFadeTime = 0.0f;
    float lateStartDelay = 1.0f;
    std::vector<engine::Ref<CoinsManager>> coinsManagers;
    engine::Ref<UIManager> _uiManager;
    std::string levelMoney;
    float _levelMoney = 0.0f;

    static void describe(engine::Fields<LevelManager>& f);

    void AddCoinsManager(CoinsManager& coinsManager);
    virtual void SetResource(int resourceId, float amount);
    virtual void UpdateResource(int resourceId, float amount);
    virtual void GameStarted();
    virtual engine::Routine LateStart();
    virtual void StartLevel();
    virtual void StartLevelAfterSticky();
    virtual void StickyNotes();
    virtual void RestartLevel();
    virtual void RestartScene();
    virtual void LevelSuccessfull();
    virtual void GotoNextScene();
    virtual void GotoNextSceneFail();
    void LoadNextScene();

    bool IsLeaving() const { return _leaving; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    engine::Routine Transition(bool winning);
    void StartTransition(bool winning);
    void ShowResource(int resourceId, float amount);

    // A level is left once: a second request while leaving (a double tap, the reward path plus a
    // button) would raise the counter twice and close the mask on a scene being unloaded.
    bool _leaving = false;
};

} // namespace Quirn::Common
