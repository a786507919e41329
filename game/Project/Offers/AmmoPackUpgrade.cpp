/*
 * Loads the stored pack level, shows it, announces it to listeners and decides whether this play
 * gets an offer. Asking for the upgrade only starts a video; the level rises in OnRewarded, which
 * stores it and then announces it again. Stored value, _ammoPackIndex and event argument are the
 * same zero-based number.
 */
#include "Project/Offers/AmmoPackUpgrade.h"

#include "Project/Offers/OfferButtons.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>

ENGINE_COMPONENT(AmmoPackUpgrade, "AmmoPackUpgrade");

void AmmoPackUpgrade::describe(engine::Fields<AmmoPackUpgrade>& f) {
    f.field("infoText", &AmmoPackUpgrade::infoText);
    f.field("upgradeTexts", &AmmoPackUpgrade::upgradeTexts);
    f.field("upgradeSprites", &AmmoPackUpgrade::upgradeSprites);
    f.field("level1Image", &AmmoPackUpgrade::level1Image);
    f.field("level2Image", &AmmoPackUpgrade::level2Image);
    f.field("maxUpgrade", &AmmoPackUpgrade::maxUpgrade);
    f.field("levelMileStones", &AmmoPackUpgrade::levelMileStones);
    f.field("button", &AmmoPackUpgrade::button);
    f.field("panel", &AmmoPackUpgrade::panel);
    f.field("doubleShootPanel", &AmmoPackUpgrade::doubleShootPanel);
    f.method("UpgradeAmmoPacks", &AmmoPackUpgrade::UpgradeAmmoPacks);
    f.method("UpgradePub", &AmmoPackUpgrade::UpgradePub);
}

void AmmoPackUpgrade::onStart() {
    // A stored level past what this content has (an update shipped fewer levels) plays the last one:
    // an index past the arrays would stop the announcement, and no pack place would build its pack.
    _ammoPackIndex = std::clamp(engine::SettingsStore::instance().getInt(kSettingsKey, 0), 0, std::max(0, maxUpgrade));
    ShowLevels();
    startRoutine(AnnounceAndOffer());
}

void AmmoPackUpgrade::ShowLevels() {
    // Gives a pointer to the entry, or null for an empty list, with the index held inside the
    // list. At the last level the "next" picture therefore repeats the last one: with three
    // sprites and level 2, index 3 falls back to 2.
    auto pick = [](const auto& items, int index) -> decltype(&items.front()) {
        if (items.empty()) return nullptr;
        return &items[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(items.size()) - 1))];
    };
    if (infoText)
        if (const std::string* info = pick(upgradeTexts, _ammoPackIndex)) infoText->setText(*info);
    if (level1Image)
        if (const auto* sprite = pick(upgradeSprites, _ammoPackIndex)) level1Image->sprite = *sprite;
    if (level2Image)
        if (const auto* sprite = pick(upgradeSprites, _ammoPackIndex + 1)) level2Image->sprite = *sprite;
}

engine::Routine AmmoPackUpgrade::AnnounceAndOffer() {
    // The short wait lets objects that subscribe in their own onStart hear the first announcement.
    co_await engine::wait::seconds(0.1);
    ammoUpgradeEvent.raise(_ammoPackIndex);
    const int playCounter = Quirn::Common::GameManager::Instance()->playCounter;
    // Asked once, so both kinds of offer are decided on the same answer.
    const bool video = VideoAvailable();
    if (OfferDue(playCounter, video)) {
        ShowPanel();
    } else if (video && playCounter >= 5 && playCounter % 5 == 0) {
        // Shown on plays 5, 10, 20 and so on when the pack offer is not due. On a play where both
        // would fit, such as 15, the pack offer goes first.
        if (doubleShootPanel) doubleShootPanel->setActive(true);
    } else {
        co_return;
    }
    // Records that an offer was chosen for this play; closing the panel does not reset it.
    _isPopUp = true;
}

bool AmmoPackUpgrade::OfferDue(int playCounter, bool videoAvailable) const {
    if (!videoAvailable || levelMileStones.empty()) return false;
    if (playCounter == levelMileStones.front()) return true;
    if (_ammoPackIndex >= maxUpgrade) return false;
    // Each pack level has its own milestone, and levels past the list use the last one. With
    // milestones 3 and 10, level 0 is offered on plays 3, 6, 9 and level 1 on 12, 15, 18, the
    // multiples of three from 10 on.
    const int milestone = levelMileStones[static_cast<std::size_t>(
        std::min(_ammoPackIndex, static_cast<int>(levelMileStones.size()) - 1))];
    return playCounter >= milestone && playCounter % 3 == 0;
}

void AmmoPackUpgrade::ShowPanel() {
    if (panel) panel->setActive(true);
    SetOfferButton(button.get(), true);
}

void AmmoPackUpgrade::UpgradeAmmoPacks() { ShowVideo(PLACEMENT_NAME); }

void AmmoPackUpgrade::OnRewarded(const std::string& placement) {
    // A reward for another placement, or one that arrives at the top level, changes nothing.
    if (placement != PLACEMENT_NAME || _ammoPackIndex >= maxUpgrade) return;
    _ammoPackIndex += 1;
    // Stored before the event, so a listener that reads the setting already finds the new level.
    engine::SettingsStore::instance().setInt(kSettingsKey, _ammoPackIndex);
    ammoUpgradeEvent.raise(_ammoPackIndex);
    if (panel) panel->setActive(false);
}

void AmmoPackUpgrade::UpgradePub() {
    _ammoPackIndex += 1;
    engine::SettingsStore::instance().setInt(kSettingsKey, _ammoPackIndex);
    ammoUpgradeEvent.raise(_ammoPackIndex);
}
