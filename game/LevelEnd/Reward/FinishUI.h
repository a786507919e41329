#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <string>

// The fight's screens: the boat's health HUD while the sniper fights, then the screens that close a level: the losing screen when the boat sinks, the reward screen when the
// fight is over with the boat afloat, and the finish-cube ending (the boat sinks at the strip; the
// multiplier screen follows in the first levels, a short crash screen later on). Every way out of
// those screens leaves the level through here, once per scene.
class FinishUI : public engine::Component {
public:
    // Levels up to this one follow a finish-cube crash with the multiplier screen.
    static constexpr int kMultiplierLevels = 3;
    // Which screen a level was left from.
    static constexpr const char* kRewardScreen = "reward";
    static constexpr const char* kLoseScreen = "lose";
    static constexpr const char* kCrashRewardScreen = "crash_reward";
    static constexpr const char* kCrashScreen = "crash";

    // The level is being left: the screen it was left from (one of the names above).
    static inline engine::OwnedEvent<FinishUI, const std::string&> levelLeftEvent;

    // The reward screen shown when the fight is over with the boat afloat.
    engine::Ref<engine::GameObject> winningUI;
    // The fight HUD, invisible (but active, so its tagged parts can be found) until the sniper
    // phase starts, and hidden again under an end screen.
    engine::Ref<engine::CanvasGroup> fightHud;
    engine::Ref<engine::GameObject> loosingUI;
    engine::Ref<engine::GameObject> multiplierLevelEnd;
    engine::Ref<engine::GameObject> cubeLevelEndTransition;
    // Seconds from the end of a fight survived to the reward screen.
    float winDelay = 1.0f;
    // Seconds from a finish-cube crash to its screen, and how long the crash screen stays.
    float crashDelay = 1.5f;
    float transitionSeconds = 2.0f;
    engine::Ref<engine::AudioSource> winSound;
    engine::Ref<engine::AudioSource> crashSound;

    static void describe(engine::Fields<FinishUI>& f);

    void ShowFightHud(bool shown);
    void ActivateLoosingUI();
    void ActivateMultiplierLevelEnd();
    void ActivateWinningUI(bool won);
    // The losing screen's way out.
    void Continue();
    // Leaves the level from `screen` unless it is already being left; true when this call leaves.
    bool Leave(const std::string& screen);

    // An end screen is up.
    bool Showing() const;
    bool Left() const { return _left; }

    // The level's FinishUI, or null when the scene has none.
    static FinishUI* Find();

protected:
    void onStart() override;

private:
    engine::Routine WinningEnding();
    engine::Routine CrashEnding();
    void SinkBoat();
    static bool Shown(const engine::Ref<engine::GameObject>& screen);
    void ShowScreen(engine::Ref<engine::GameObject>& screen);

    bool _end = false;
    bool _won = false;
    bool _left = false;
};
