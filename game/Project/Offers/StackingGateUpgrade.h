#pragma once
#include "Project/Offers/GateValue.h"
#include "Project/Offers/RewardedOffer.h"
#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <vector>

class AmmoPackUpgrade;

// The bucket-gate offer: announces the stored bucket-gate values to every bucket when the level
// starts and, on some levels, offers the next level's higher values for a rewarded video.
class StackingGateUpgrade : public RewardedOffer {
public:
    // Also the settings key of the level.
    static constexpr const char* PLACEMENT_NAME = "Upgrade_Stacking_Gate";

    static inline engine::OwnedEvent<StackingGateUpgrade, std::vector<int>> gateUpgradeEvent;

    std::vector<engine::Ref<engine::Text>> oldMoneyTexts;
    std::vector<engine::Ref<engine::Text>> newMoneyTexts;
    engine::Ref<engine::GameObject> oldMoneyTextsOnGate;
    engine::Ref<engine::GameObject> newMoneyTextsOnGate;
    std::vector<GateValue> gateValues;
    int maxUpgrade = 2;
    std::vector<int> levelMileStones;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> panel;

    void UpgradeGate();
    void UpgradePub();
    int GateLevel() const { return _gateIndex; }

    static void describe(engine::Fields<StackingGateUpgrade>& f);

protected:
    void onStart() override;
    void OnRewarded(const std::string& placement) override;

private:
    engine::Routine AnnounceAndOffer();
    engine::Routine CycleTexts();
    bool OfferDue(int playCounter) const;
    void FillTexts();
    const std::vector<int>& ValuesAt(int level) const;
    int LastLevel() const;

    int _gateIndex = 0;
};
