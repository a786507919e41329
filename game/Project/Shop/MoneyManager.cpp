/*
 * Sells the start-money upgrade and holds the money total of the run. Started loads the total and
 * the price from the settings store, gates then change the total through AddMoney, and moneyEvent
 * sends out the new total each time. A tap goes to BuyStartMoney, which pays with coins or else
 * asks for a video; paid and free grants both run GrantStartMoney and then AnnounceLevelUp. The
 * coins are the game's first resource and are separate from the run's money.
 */
#include "Project/Shop/MoneyManager.h"

#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/Flow/Utils.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/MoneyCheck.h"
#include "engine/core/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

ENGINE_COMPONENT(MoneyManager, "MoneyManager");

void MoneyManager::describe(engine::Fields<MoneyManager>& f) {
    f.field("priceButton", &MoneyManager::priceButton);
    f.field("adButton", &MoneyManager::adButton);
    f.field("buttonLevel", &MoneyManager::buttonLevel);
    f.field("buttonParent", &MoneyManager::buttonParent);
    f.field("button", &MoneyManager::button);
    f.field("text", &MoneyManager::text);
    f.field("startingLevelUpPrice", &MoneyManager::startingLevelUpPrice);
    f.field("levelUpPriceIncrease", &MoneyManager::levelUpPriceIncrease);
    f.field("priceIncreaseAdd", &MoneyManager::priceIncreaseAdd);
    f.field("levelupParticles", &MoneyManager::levelupParticles);
    f.method("Refresh", &MoneyManager::Refresh);
    f.method("BuyStartMoney", &MoneyManager::BuyStartMoney);
}

// The level is not stored but derived from the price: three steps above `firstPrice` gives "Level
// 3". The format prints whole numbers without decimals.
std::string MoneyManager::LevelLabel(float price, float firstPrice) {
    char level[32];
    std::snprintf(level, sizeof level, "%.6g", (price - firstPrice) / kPriceStep);
    return std::string("Level ") + level;
}

void MoneyManager::HideInEarlyLevels() {
    if (!buttonParent || Quirn::Common::GameManager::Instance()->playCounter > LastHiddenLevel()) return;
    // Scaled away and switched off: a hidden button is no target for touches or for a search.
    buttonParent->transform().setLocalScale(glm::vec3(0.0f));
    buttonParent->setActive(false);
}

// A purchase changes the coins, and with them what this button can offer, so it is refreshed after
// each buyEvent.
void MoneyManager::ListenToPurchases() { buyEvent.add(*this, [this] { Refresh(); }); }

void MoneyManager::Created() {
    HideInEarlyLevels();
    ListenToPurchases();
    Quirn::Common::QuirnOnTrigger::gateEnterEvent.add(this, &MoneyManager::AddMoney);
}

// Returns `missing` when the key is absent and the stored number when it is plausible. An
// implausible number is deleted and replaced through MoneyCheck, so callers need no check of their
// own.
float MoneyManager::StoredMoney(const std::string& key, float missing) {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    if (!settings.hasKey(key)) return missing;
    const float stored = settings.getFloat(key, missing);
    if (Quirn::Common::MoneyCheck::IsPlausible(stored)) return stored;
    // Gone from the store, so it reads as missing from now on rather than warning at every start.
    settings.deleteKey(key);
    return Quirn::Common::MoneyCheck::Checked(stored, missing, "The stored \"" + key + "\"");
}

bool MoneyManager::CanKeepUpgrades() { return engine::SettingsStore::instance().canKeepChanges(); }

// Has to be asked before Pay, since it is what keeps coins from being taken for an upgrade that
// would be lost.
bool MoneyManager::RefusedForTheStore() const {
    if (CanKeepUpgrades()) return false;
    engine::log::warn("The {} upgrade is refused: the settings store '{}' cannot be opened, so it could not be kept; "
                      "no coins were taken",
                      Placement(), engine::SettingsStore::instance().file().string());
    return true;
}

void MoneyManager::Started() {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    if (engine::Button* tap = FindButton()) tap->onClick.add(this, &MoneyManager::BuyStartMoney);
    _currentMoney = StoredMoney(kStartMoneyKey, kDefaultStartMoney);
    _currentLevelUpPrice = StoredMoney(kPriceKey, kFirstPrice);
    // Asked after StoredMoney, which may have deleted an implausible price; the label then falls
    // back to "Level 0" together with the price.
    _levelLabel = settings.hasKey(kPriceKey) ? LevelLabel(_currentLevelUpPrice, kFirstPrice) : "Level 0";
    moneyEvent.raise(_currentMoney);
    UpdateButton();
}

// Without an assigned button, climbs from the text's own object through its parents and takes the
// nearest one that has a button. Returns null when there is neither, so callers test the result.
engine::Button* MoneyManager::FindButton() const {
    if (button) return button.get();
    for (engine::Transform* at = text ? &text->transform() : nullptr; at; at = at->parent())
        if (auto* found = at->gameObject().getComponent<engine::Button>()) return found;
    return nullptr;
}

void MoneyManager::AddMoney(float money) {
    // The total stops at zero: 50 with a gate of -80 leaves 0, and the missing 30 is not owed
    // later.
    _currentMoney = std::max(0.0f, _currentMoney + money);
    moneyEvent.raise(_currentMoney);
}

float MoneyManager::Coins() {
    Quirn::Common::GameManager& game = *Quirn::Common::GameManager::Instance();
    if (!game.resources || game.resources->empty() || !game.resources->front()) return 0.0f;
    return game.resources->front()->totalAmount;
}

// Coins equal to the price are enough. On false nothing has changed; on true the balance from
// before the payment is kept for AnnounceLevelUp to report.
bool MoneyManager::Pay(float price) {
    Quirn::Common::GameManager& game = *Quirn::Common::GameManager::Instance();
    const float coins = Coins();
    if (!game.levelManager || coins < price || !game.resources || game.resources->empty()) return false;
    _coinsBeforePayment = coins;
    game.levelManager->SetResource(0, coins - price);
    return true;
}

// Call it after the grant, so that listeners and the save see the new level. A `paid` of 0 means a
// free grant: the game is not saved here and coinsSpentEvent gets the same balance twice.
void MoneyManager::AnnounceLevelUp(float paid) {
    // The coins and the upgrade are kept together: a level left later (or never) cannot undo one
    // without the other. The settings are written already.
    if (paid > 0.0f) Quirn::Common::GameManager::Instance()->SaveGame();
    buyEvent.raise();
    if (levelupParticles) levelupParticles->play();
    const float coinsNow = Coins();
    coinsSpentEvent.raise(Placement(), paid > 0.0f ? _coinsBeforePayment : coinsNow, coinsNow);
    purchaseEvent.raise(Placement(), paid);
}

void MoneyManager::BuyStartMoney() {
    if (RefusedForTheStore()) return;
    // Copied because GrantStartMoney raises the price before AnnounceLevelUp needs the amount that
    // was paid.
    const float price = _currentLevelUpPrice;
    if (!Pay(price)) {
        ShowVideo(PLACEMENT_NAME);
        return;
    }
    GrantStartMoney();
    AnnounceLevelUp(price);
}

void MoneyManager::IncreaseMoney(const std::string& placement) {
    const std::string expected = PLACEMENT_NAME;
    // Rewards for other placements are ignored; upper and lower case count as equal, and names of
    // different length never match.
    if (!std::ranges::equal(placement, expected, [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
        return;
    GrantStartMoney();
    AnnounceLevelUp(0.0f);
}

// Shared by the paid and the free path, so a free grant raises the next price by a step as well.
// The label is made last because it is computed from the new price.
void MoneyManager::GrantStartMoney() {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    // The stored start money grows by the step alone: what gates paid in this run is not carried
    // into the next one.
    const float stored = StoredMoney(kStartMoneyKey, kDefaultStartMoney);
    _currentMoney += kStartMoneyStep;
    _currentLevelUpPrice += kPriceStep;
    settings.setFloat(kStartMoneyKey, stored + kStartMoneyStep);
    settings.setFloat(kPriceKey, _currentLevelUpPrice);
    _levelLabel = LevelLabel(_currentLevelUpPrice, static_cast<float>(startingLevelUpPrice));
    moneyEvent.raise(_currentMoney);
}

void MoneyManager::UpdateButton() {
    // ShowPrice switches the button off and ShowOffer switches it on again if there is something
    // to offer, so this order matters.
    ShowPrice(text.get());
    ShowOffer();
}

void MoneyManager::ShowPrice(engine::Text* priceText) {
    if (engine::Button* tap = FindButton()) tap->interactable = false;
    if (priceText) priceText->setText(Quirn::Common::Utils::FormatNumber(_currentLevelUpPrice));
}

// The first match wins: a player with enough coins is offered the purchase even when a video is
// available. Short of coins, level 3 gives Unavailable and level 4 gives Video if one can be
// shown.
MoneyManager::Offer MoneyManager::CurrentOffer() const {
    const int level = Quirn::Common::GameManager::Instance()->playCounter;
    if (level <= LastHiddenLevel()) return Offer::Hidden;
    // An upgrade the store could not keep is neither sold nor given for a video.
    if (!CanKeepUpgrades()) return Offer::Unavailable;
    if (Coins() >= _currentLevelUpPrice && Interactable()) return Offer::Coins;
    // The video is offered from the fourth level on; before that it shows greyed.
    if (VideoAvailable() && level > 3) return Offer::Video;
    return Offer::Unavailable;
}

void MoneyManager::ShowOffer() {
    Offer offer = CurrentOffer();
    // Hidden is drawn like Unavailable: price object off, ad object on, button not interactable.
    if (offer == Offer::Hidden) offer = Offer::Unavailable;
    if (priceButton) priceButton->setActive(offer == Offer::Coins);
    if (adButton) adButton->setActive(offer != Offer::Coins);
    if (engine::Button* tap = FindButton()) tap->interactable = offer != Offer::Unavailable;
    if (buttonLevel) buttonLevel->setText(_levelLabel);
    Pulse(offer != Offer::Unavailable && CurrentOffer() != Offer::Hidden);
}

void MoneyManager::Pulse(bool on) {
    engine::Button* tap = FindButton();
    // Does nothing when the pulse is already in the wanted state, so repeated updates do not
    // restart the loop.
    if (!tap || on == _pulse.isActive()) return;
    engine::Transform& bumped = tap->transform();
    if (!on) {
        _pulse.kill();
        // The loop can be stopped in the middle of a punch, which would leave the button at an odd
        // size.
        bumped.setLocalScale(glm::vec3(1.0f));
        return;
    }
    // Each button keeps its own loop: one that cannot be bought must not stop the others.
    _pulse = engine::tween::punchScale(bumped, glm::vec3(0.06f), 0.8f, 2, 0.5f)
                 .loops(-1, engine::LoopType::Restart)
                 .target(tap->gameObject());
}
