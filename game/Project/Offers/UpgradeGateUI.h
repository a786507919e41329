#pragma once
#include "Project/Offers/RewardedOffer.h"
#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class UpgradeGate;

// The paid boat-upgrade panel: while it shows, the boat stands still and holds its fire; a watched
// video pays the upgrade and closes the panel.
class UpgradeGateUI : public RewardedOffer {
public:
    static constexpr const char* PLACEMENT_NAME = "Special_Gate";

    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Image> level1;
    engine::Ref<engine::Image> level2;
    engine::Ref<UpgradeGate> upgradeGate;

    void ShowADS();
    void UpgradeBoat();

    static void describe(engine::Fields<UpgradeGateUI>& f);

protected:
    void onEnable() override;
    void onDisable() override;
    void OnRewarded(const std::string& placement) override;

private:
    bool _froze = false; // only a panel that stopped the boat lets it go
};
