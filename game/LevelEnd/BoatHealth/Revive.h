#pragma once
#include "Project/Offers/RewardedOffer.h"
#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

#include <string>

// The losing screen's revive button: a rewarded video under "Revive_RV" brings the boat back.
class Revive : public RewardedOffer {
public:
    static constexpr const char* PLACEMENT_NAME = "Revive_RV";

    // The video was watched: the boat comes back with half its health and the fight goes on.
    static inline engine::OwnedEvent<Revive> reviveEvent;

    engine::Ref<engine::GameObject> looseUI;
    // Empty: the button on this object.
    engine::Ref<engine::Button> button;

    static void describe(engine::Fields<Revive>& f);

    void ReviveBoat();
    void ReviveAfterAD(const std::string& placement);

protected:
    void onEnable() override;
    void onDisable() override;
    void OnRewarded(const std::string& placement) override { ReviveAfterAD(placement); }

private:
    engine::Tween _invite;
};
