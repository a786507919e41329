/*
 * Pays what the next boat still needs, either at once or by way of the offer panel. OnEnter closes
 * the pair in both cases, so leaving the panel without a reward does not reopen the gate. The
 * panel keeps a link back to the gate it was opened for.
 */
#include "Project/Gates/UpgradeGate.h"

#include "Project/Evolution/EvolutionManager.h"
#include "Project/Offers/UpgradeBoatUISwitch.h"
#include "Quirn/Feedback/SFXManager.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(UpgradeGate, "UpgradeGate");

void UpgradeGate::describe(engine::Fields<UpgradeGate>& f) {
    f.base<Gate>();
    f.field("free", &UpgradeGate::free);
    f.field("upgradeGateUI", &UpgradeGate::upgradeGateUI);
    f.method("UpgradeBoat", &UpgradeGate::UpgradeBoat);
}

void UpgradeGate::onStart() {
    Gate::onStart();
    if (!upgradeGateUI) upgradeGateUI = engine::findObjectOfType<UpgradeBoatUISwitch>(true);
    if (upgradeGateUI) upgradeGateUI->upgradeGate = this;
}

void UpgradeGate::OnEnter(engine::GameObject& other) {
    if (other.transform().position().z >= transform().position().z) return;
    DisableCollider();
    // The twin too: the pair is one choice, as for every other gate.
    CompleteWithTwin();
    if (free) {
        UpgradeBoat();
        return;
    }
    if (upgradeGateUI) {
        // Several gates can share one panel, and onStart leaves it linked to whichever started
        // last, so the link is set again on entry.
        upgradeGateUI->upgradeGate = this;
        upgradeGateUI->OpenPanel(true);
    }
}

void UpgradeGate::UpgradeBoat() {
    // Read at payout, so it matches the evolution's count at that moment. Unlike PayMoney, no
    // income multiplier is applied.
    money = NextBoatMoney();
    AnnouncePassed(Kind(), money);
    if (sfxManager) sfxManager->GateEnter(money);
    AnnounceGateMoney(money);
}

float UpgradeGate::NextBoatMoney() const {
    const EvolutionManager* evolution = EvolutionManager::Instance();
    return evolution ? evolution->NextBoatMoney() : 0.0f;
}
