/*
 * Goes through the scene's shop buttons in a fixed order before a run and handles each shown
 * button once, remembering the handled ones in a static list that lasts across calls.
 */
#include "app/autoplay/ShopBot.h"

#include "Project/Shop/MoneyManager.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 4> kShoppingOrder = {"Upgrade_Price", "Upgrade_Income", "Upgrade_Range",
                                                            "Upgrade_Rate"};

std::size_t shoppingRank(const MoneyManager& button) {
    const auto at = std::ranges::find(kShoppingOrder, std::string_view(button.Placement()));
    // A placement that is not listed gets rank 4 and sorts last. The stable sort keeps such
    // buttons in the order they were found.
    return static_cast<std::size_t>(at - kShoppingOrder.begin());
}

} // namespace

std::vector<MoneyManager*> ShopBot::buttonsInOrder() {
    std::vector<MoneyManager*> buttons = engine::findObjectsOfType<MoneyManager>();
    std::ranges::stable_sort(buttons, {}, [](const MoneyManager* button) { return shoppingRank(*button); });
    return buttons;
}

void ShopBot::beforeRun(bool startPromptShowing) {
    if (!startPromptShowing) return;
    // Tapped buttons of an earlier scene are gone: their references read empty.
    std::erase_if(shopped_, [](const engine::Ref<MoneyManager>& button) { return !button; });
    for (MoneyManager* button : buttonsInOrder()) {
        if (std::ranges::any_of(shopped_, [button](const auto& done) { return done.get() == button; })) continue;
        const MoneyManager::Offer offer = button->CurrentOffer();
        if (offer == MoneyManager::Offer::Hidden) continue;
        // Noted even when the offer is unavailable, so that button is not tried again. Hidden ones
        // were skipped above and get another chance on the next call.
        shopped_.emplace_back(*button);
        if (offer != MoneyManager::Offer::Unavailable) button->Buy();
    }
}
