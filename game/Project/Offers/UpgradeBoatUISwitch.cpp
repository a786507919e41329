/*
 * Shows or hides the upgrade panel, handing its UpgradeGateUI the gate to upgrade.
 */
#include "Project/Offers/UpgradeBoatUISwitch.h"

#include "Project/Gates/UpgradeGate.h"
#include "Project/Offers/UpgradeGateUI.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(UpgradeBoatUISwitch, "UpgradeBoatUISwitch");

void UpgradeBoatUISwitch::describe(engine::Fields<UpgradeBoatUISwitch>& f) {
    f.field("panel", &UpgradeBoatUISwitch::panel);
    f.field("upgradeGate", &UpgradeBoatUISwitch::upgradeGate);
    f.method("OpenPanel", &UpgradeBoatUISwitch::OpenPanel);
}

void UpgradeBoatUISwitch::OpenPanel(bool open) {
    if (!panel) return;
    // The gate first: the panel reads it when it is enabled.
    if (auto* ui = panel->getComponent<UpgradeGateUI>()) ui->upgradeGate = upgradeGate;
    // Switching the panel off runs UpgradeGateUI::onDisable, which lets the boat move and fire
    // again if that panel had stopped it.
    panel->setActive(open);
}
