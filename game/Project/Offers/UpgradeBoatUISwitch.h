#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

class UpgradeGate;

// Opens and closes the paid boat-upgrade panel for the gate that asked for it.
class UpgradeBoatUISwitch : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<UpgradeGate> upgradeGate;

    void OpenPanel(bool open);

    static void describe(engine::Fields<UpgradeBoatUISwitch>& f);
};
