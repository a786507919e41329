/*
 * Keeps the bought gate level in the settings store and turns it into a table of money values. At
 * start the stored level is loaded, its table is sent out through gateUpgradeEvent, and a frame
 * later the offer may open with texts for the current and the next table. A reward raises the
 * level, stores it, sends the new table and closes the panel. Table reads go through ValuesAt,
 * which clamps the level to the tables that exist.
 */
#include "Project/Offers/StackingGateUpgrade.h"

#include "Project/Offers/AmmoPackUpgrade.h"
#include "Project/Offers/OfferButtons.h"
#include "Quirn/Flow/Utils.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

ENGINE_COMPONENT(StackingGateUpgrade, "StackingGateUpgrade");
ENGINE_RECORD(GateValue, "GateValue");

namespace {

std::string plusMoney(int value) {
    std::string shown("+");
    return shown.append(Quirn::Common::Utils::FormatNumber(static_cast<float>(value))).append("$");
}

engine::Tween fadeGroup(engine::GameObject* holder, float to, float duration) {
    auto* group = holder ? holder->getComponent<engine::CanvasGroup>() : nullptr;
    // Without a CanvasGroup the caller still gets a tween of the same length that changes nothing,
    // so a missing holder needs no special case.
    if (!group) return engine::tween::to([] { return 0.0f; }, [](float) {}, 0.0f, duration);
    engine::Ref<engine::CanvasGroup> faded = group;
    return engine::tween::to([faded] { return faded ? faded->alpha : 0.0f; },
                             [faded](float a) {
                                 if (faded) faded->alpha = a;
                             },
                             to, duration)
        .target(*group);
}

} // namespace

void StackingGateUpgrade::describe(engine::Fields<StackingGateUpgrade>& f) {
    f.field("oldMoneyTexts", &StackingGateUpgrade::oldMoneyTexts);
    f.field("newMoneyTexts", &StackingGateUpgrade::newMoneyTexts);
    f.field("oldMoneyTextsOnGate", &StackingGateUpgrade::oldMoneyTextsOnGate);
    f.field("newMoneyTextsOnGate", &StackingGateUpgrade::newMoneyTextsOnGate);
    f.field("gateValues", &StackingGateUpgrade::gateValues);
    f.field("maxUpgrade", &StackingGateUpgrade::maxUpgrade);
    f.field("levelMileStones", &StackingGateUpgrade::levelMileStones);
    f.field("button", &StackingGateUpgrade::button);
    f.field("panel", &StackingGateUpgrade::panel);
    f.method("UpgradeGate", &StackingGateUpgrade::UpgradeGate);
    f.method("UpgradePub", &StackingGateUpgrade::UpgradePub);
}

// The last level must be both allowed by maxUpgrade and present in the content: with maxUpgrade 2
// and two tables it is min(2, 1) = 1, and with no tables min(2, -1) = -1 is raised to 0.
int StackingGateUpgrade::LastLevel() const {
    return std::max(0, std::min(maxUpgrade, static_cast<int>(gateValues.size()) - 1));
}

const std::vector<int>& StackingGateUpgrade::ValuesAt(int level) const {
    // Returned by reference, so the empty table must outlive the call.
    static const std::vector<int> none;
    if (gateValues.empty()) return none;
    return gateValues[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(gateValues.size()) - 1))].values;
}

void StackingGateUpgrade::onStart() {
    // Clamped like the pack level: a stored level past the content's tables plays the last one.
    _gateIndex = std::clamp(engine::SettingsStore::instance().getInt(PLACEMENT_NAME, 0), 0, LastLevel());
    startRoutine(AnnounceAndOffer());
}

engine::Routine StackingGateUpgrade::AnnounceAndOffer() {
    co_await engine::wait::seconds(0.1);
    if (!gateValues.empty()) gateUpgradeEvent.raise(ValuesAt(_gateIndex));
    // The pack offer decides on the same frame; let it go first so two panels never open together.
    co_await engine::wait::nextFrame();
    if (!OfferDue(Quirn::Common::GameManager::Instance()->playCounter)) co_return;
    FillTexts();
    if (panel) panel->setActive(true);
    SetOfferButton(button.get(), true);
    startRoutine(CycleTexts());
}

bool StackingGateUpgrade::OfferDue(int playCounter) const {
    // There must be a further table to sell: at the last one, ValuesAt(_gateIndex + 1) would clamp
    // to the current table and old and new texts would match.
    if (_gateIndex >= maxUpgrade || _gateIndex >= LastLevel() || levelMileStones.empty()) return false;
    if (playCounter < levelMileStones.front() || !VideoAvailable()) return false;
    const AmmoPackUpgrade* packs = engine::findObjectOfType<AmmoPackUpgrade>();
    if (packs && packs->IsPopUp()) return false;
    // From the first milestone on, multiples of 6 or 7 qualify: 12 and 14 do, 13 does not.
    return playCounter % 7 == 0 || playCounter % 6 == 0;
}

void StackingGateUpgrade::FillTexts() {
    auto fill = [](const std::vector<engine::Ref<engine::Text>>& texts, engine::GameObject* onGate,
                   const std::vector<int>& values) {
        // Values, listed texts and gate children pair up by index; a value without a partner is
        // skipped.
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i < texts.size() && texts[i]) texts[i]->setText(plusMoney(values[i]));
            if (!onGate || i >= onGate->transform().children().size()) continue;
            if (auto* text = onGate->transform().child(static_cast<int>(i)).gameObject().getComponentInChildren<engine::Text>(true))
                text->setText(plusMoney(values[i]));
        }
    };
    fill(oldMoneyTexts, oldMoneyTextsOnGate.get(), ValuesAt(_gateIndex));
    fill(newMoneyTexts, newMoneyTextsOnGate.get(), ValuesAt(_gateIndex + 1));
}

// One round lasts 2 + 0.5 + 2.75 + 0.5 = 5.75 s. Each 0.75 s fade-out overlaps the next fade-in by
// 0.25 s, because the wait between them is only 0.5 s.
engine::Routine StackingGateUpgrade::CycleTexts() {
    for (;;) {
        fadeGroup(oldMoneyTextsOnGate.get(), 1.0f, 0.5f);
        co_await engine::wait::seconds(2.0);
        fadeGroup(oldMoneyTextsOnGate.get(), 0.0f, 0.75f);
        co_await engine::wait::seconds(0.5);
        fadeGroup(newMoneyTextsOnGate.get(), 1.0f, 0.75f);
        co_await engine::wait::seconds(2.75);
        fadeGroup(newMoneyTextsOnGate.get(), 0.0f, 0.75f);
        co_await engine::wait::seconds(0.5);
    }
}

void StackingGateUpgrade::UpgradeGate() { ShowVideo(PLACEMENT_NAME); }

void StackingGateUpgrade::OnRewarded(const std::string& placement) {
    if (placement != PLACEMENT_NAME || _gateIndex >= maxUpgrade) return;
    UpgradePub();
}

void StackingGateUpgrade::UpgradePub() {
    _gateIndex += 1;
    // Stored before the event, so a listener that reads the setting sees the new level.
    engine::SettingsStore::instance().setInt(PLACEMENT_NAME, _gateIndex);
    gateUpgradeEvent.raise(ValuesAt(_gateIndex));
    if (panel) panel->setActive(false);
}
