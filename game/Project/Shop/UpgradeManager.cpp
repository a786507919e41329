#include "Project/Shop/UpgradeManager.h"

#include "engine/core/Routine.h"
#include "engine/storage/SettingsStore.h"

void UpgradeManager::describe(engine::Fields<UpgradeManager>& f) {
    f.base<MoneyManager>();
    f.field("buttonText", &UpgradeManager::buttonText);
    f.method("ChangeInteractable", &UpgradeManager::ChangeInteractable);
}

void UpgradeManager::Created() {
    HideInEarlyLevels();
    ListenToPurchases();
}

void UpgradeManager::Started() {
    if (engine::Button* tap = FindButton()) tap->onClick.add(this, &UpgradeManager::BuyUpgrade);
    // A damaged amount would make gates pay (or fire) without bound: it counts as no upgrade at all.
    _amount = StoredMoney(AmountKey(), 0.0f);
    _currentLevelUpPrice = StoredMoney(PriceKey(), static_cast<float>(startingLevelUpPrice));
    _levelLabel = LevelLabel(_currentLevelUpPrice, static_cast<float>(startingLevelUpPrice));
    ApplyOnStart(_amount);
    Refresh();
}

// Worked out from the price, not the amount: 6500 over a starting price of 5000 is level 3.
float UpgradeManager::Level() const { return (_currentLevelUpPrice - startingLevelUpPrice) / kPriceStep; }

void UpgradeManager::BuyUpgrade() {
    if (RefusedForTheStore()) return;
    const float price = _currentLevelUpPrice;
    if (!Pay(price)) {
        ShowVideo(Placement());
        return;
    }
    Grant();
    AnnounceLevelUp(price);
}

void UpgradeManager::IncreaseUpgrade(const std::string& placement) {
    // Other placements' rewards are ignored; capitals must match here.
    if (placement != Placement()) return;
    Grant();
    AnnounceLevelUp(0.0f);
}

void UpgradeManager::Grant() {
    _amount += Step();
    // Added, 5000 with an increase of 500 becomes 5500. Otherwise the increase is a fraction of
    // the price: 0.1 turns 5000 into 5500, then 6050.
    _currentLevelUpPrice += priceIncreaseAdd ? levelUpPriceIncrease : _currentLevelUpPrice * levelUpPriceIncrease;
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    settings.setFloat(AmountKey(), _amount);
    settings.setFloat(PriceKey(), _currentLevelUpPrice);
    _levelLabel = LevelLabel(_currentLevelUpPrice, static_cast<float>(startingLevelUpPrice));
    // Only the step: the start of this scene applied what was stored before.
    ApplyPurchase(Step());
}

void UpgradeManager::ChangeInteractable(bool interactable) {
    _interactable = interactable;
    Refresh();
}

void UpgradeManager::Refresh() { startRoutine(UpdateButtonSoon()); }

engine::Routine UpgradeManager::UpdateButtonSoon() {
    ShowPrice(buttonText.get());
    // The coins a purchase just paid reach the purse display in this frame.
    co_await engine::wait::nextFrame();
    ShowOffer();
}
