#pragma once
#include "Project/Offers/RewardedOffer.h"
#include "engine/content/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

// The pack offer: announces the stored pack level to every pack place when the level starts and, on
// some levels, offers a bigger pack for a rewarded video (or, instead, points at the double shot).
class AmmoPackUpgrade : public RewardedOffer {
public:
    static constexpr const char* PLACEMENT_NAME = "Ammo_Pack_Upgrade";
    static constexpr const char* kSettingsKey = "AmmoPackIndex";

    static inline engine::OwnedEvent<AmmoPackUpgrade, int> ammoUpgradeEvent;

    engine::Ref<engine::Text> infoText;
    std::vector<std::string> upgradeTexts;
    std::vector<std::shared_ptr<engine::Sprite>> upgradeSprites;
    engine::Ref<engine::Image> level1Image;
    engine::Ref<engine::Image> level2Image;
    int maxUpgrade = 2;
    std::vector<int> levelMileStones;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> doubleShootPanel;

    void UpgradeAmmoPacks();
    void UpgradePub();
    bool IsPopUp() const { return _isPopUp; }
    int PackLevel() const { return _ammoPackIndex; }

    static void describe(engine::Fields<AmmoPackUpgrade>& f);

protected:
    void onStart() override;
    void OnRewarded(const std::string& placement) override;

private:
    engine::Routine AnnounceAndOffer();
    bool OfferDue(int playCounter, bool videoAvailable) const;
    void ShowLevels();
    void ShowPanel();

    int _ammoPackIndex = 0;
    bool _isPopUp = false;
};
