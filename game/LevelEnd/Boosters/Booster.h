#pragma once
#include "Project/Offers/RewardedOffer.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

#include <string>
#include <string_view>

// A booster button of the fight, offered for a rewarded video from the second level on: it shows a
// moment after the sniper phase starts and after each shot, hides while the player aims, goes for
// good once used or when the level ends, and comes back after a revive. The component sits on an
// object that stays active; `extraPowerButton` is what comes and goes.
class Booster : public RewardedOffer {
public:
    static constexpr int kFirstLevel = 2;

    engine::Ref<engine::GameObject> extraPowerButton;
    engine::Ref<engine::Button> button;
    float delay = 2.0f;

    // A booster's video was watched and its reward applied: its placement, for the run report.
    static inline engine::OwnedEvent<Booster, std::string> boosterUsedEvent;

    // Both boosters' fields; each adds its own.
    template <class T> static void describeBooster(engine::Fields<T>& f) {
        f.field("extraPowerButton", &T::extraPowerButton);
        f.field("button", &T::button);
        f.field("delay", &T::delay, engine::Range::atLeast(0));
        f.method("ExtraPowerOnClick", &T::ExtraPowerOnClick);
        f.method("DisableShieldButtonOnLevelEnd", &T::DisableShieldButtonOnLevelEnd);
    }

    void ExtraPowerOnClick();
    // The shows and hides the sniper's rhythm asks for (each booster also names them its own way).
    void EnableButton();
    void DisableButton();
    void EnableReviveButton();
    void DisableShieldButtonOnLevelEnd();

    bool Used() const { return _clicked; }
    bool Ended() const { return _end; }
    bool Shown() const { return extraPowerButton && extraPowerButton->activeSelf(); }

protected:
    void onStart() override;
    void OnRewarded(const std::string& placement) override;

    virtual std::string_view Placement() const = 0;
    virtual void Reward() = 0;

private:
    engine::Routine EnableDisable(bool enable, float wait);
    bool MayShow() const;

    bool _clicked = false;
    bool _end = false;
    // The scope is open: from the aim's start to its shot.
    bool _aiming = false;
};
