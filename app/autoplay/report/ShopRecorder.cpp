/*
 * Follows a level's coins in two ways. Events add up what is credited and list purchases and
 * spending, while the balance is read at both ends of the level for the net change. levelEnded
 * relies on the opening balance that levelBegan stored.
 */
#include "app/autoplay/report/ShopRecorder.h"

#include "Project/Shop/MoneyManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"

#include <cmath>
#include <string>

namespace {

constexpr int kCoins = 0; // the game's first resource

} // namespace

ShopRecorder::ShopRecorder() {
    record(Quirn::Common::LevelManager::resourceUpdatedEvent, [this](ReportLevel& level, int resource, float amount) {
        // Other resources and deductions are skipped: amounts of 30, -40 and 20 coins credit 50.
        if (resource != kCoins || amount <= 0) return;
        credited_ += amount;
        level.set("coinsCredited", credited_);
    });
    record(MoneyManager::purchaseEvent, [](ReportLevel& level, const std::string& kind, float price) {
        level.appendFigure("purchases", engine::JsonValue::object().set("kind", kind).set("price", price));
    });
    record(MoneyManager::coinsSpentEvent, [](ReportLevel& level, const std::string& kind, float before, float after) {
        level.appendFigure("coinsSpent",
                           engine::JsonValue::object().set("kind", kind).set("before", before).set("after", after));
    });
}

void ShopRecorder::levelBegan(ReportLevel& level, engine::World&) {
    balanceAtStart_ = coinBalance();
    credited_ = 0;
    level.set("coins", 0.0f);
    level.set("coinsTotal", 0.0f);
    level.set("coinsCredited", credited_);
}

void ShopRecorder::levelEnded(ReportLevel& level, bool) {
    const float balance = coinBalance();
    // The net change can be negative: 100 coins at the start and 70 at the end give -30, whatever
    // was credited in between.
    level.set("coins", balance - balanceAtStart_);
    level.set("coinsTotal", balance);
}

float ShopRecorder::coinBalance() {
    auto* game = Quirn::Common::GameManager::instance.get();
    if (!game || !game->resources || game->resources->empty()) return 0;
    const float balance = game->GetResource(kCoins);
    // An infinite or NaN balance counts as 0, so neither reaches the subtraction in levelEnded.
    return std::isfinite(balance) ? balance : 0;
}
