/*
 * Ties the boat's pause to the panel's active state: enabling it freezes the player and stops the
 * shooter, disabling it undoes both. A reward for this placement upgrades the gate and switches
 * the panel off, so a paid upgrade and a plain close release the boat by the same path.
 */
#include "Project/Offers/UpgradeGateUI.h"

#include "Project/Gates/UpgradeGate.h"
#include "Project/Shooting/RunnerShooter.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(UpgradeGateUI, "UpgradeGateUI");

void UpgradeGateUI::describe(engine::Fields<UpgradeGateUI>& f) {
    f.field("upgradeButton", &UpgradeGateUI::upgradeButton);
    f.field("level1", &UpgradeGateUI::level1);
    f.field("level2", &UpgradeGateUI::level2);
    f.field("upgradeGate", &UpgradeGateUI::upgradeGate);
    f.method("ShowADS", &UpgradeGateUI::ShowADS);
    f.method("UpgradeBoat", &UpgradeGateUI::UpgradeBoat);
}

void UpgradeGateUI::onEnable() {
    RewardedOffer::onEnable();
    if (PlayerController* player = PlayerController::Instance()) {
        player->Freeze();
        _froze = true;
    }
    if (RunnerShooter* shooter = RunnerShooter::OfPlayer()) shooter->_shoot = false;
    if (upgradeButton) upgradeButton->interactable = VideoAvailable();
}

void UpgradeGateUI::onDisable() {
    if (_froze) {
        // Cleared at once, so a later disable without a new freeze does not release the boat
        // again.
        _froze = false;
        if (PlayerController* player = PlayerController::Instance()) player->UnFreezeController();
        if (RunnerShooter* shooter = RunnerShooter::OfPlayer()) shooter->_shoot = true;
    }
    RewardedOffer::onDisable();
}

void UpgradeGateUI::ShowADS() { ShowVideo(PLACEMENT_NAME); }

void UpgradeGateUI::OnRewarded(const std::string& placement) {
    if (placement == PLACEMENT_NAME) UpgradeBoat();
}

void UpgradeGateUI::UpgradeBoat() {
    // The upgrade goes first; closing then runs onDisable, which resumes the run.
    if (upgradeGate) upgradeGate->UpgradeBoat();
    gameObject().setActive(false);
}
