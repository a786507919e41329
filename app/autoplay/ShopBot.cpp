#include "app/autoplay/ShopBot.h"

#include "Project/Shop/IncomeManager.h"
#include "Project/Shop/MoneyManager.h"
#include "Quirn/State/GameManager.h"
#include "engine/core/GameObject.h"

void ShopBot::beforeRun(bool startPromptShowing) {
    // The start-money button shows from level 3 on.
    if (!startPromptShowing || Quirn::Common::GameManager::Instance()->playCounter <= 2) return;
    for (MoneyManager* shop : engine::findObjectsOfType<MoneyManager>()) {
        // The income manager derives from the run money's manager but sells nothing yet.
        if (dynamic_cast<IncomeManager*>(shop)) continue;
        if (shopped_.get() == shop) return;
        shopped_ = shop;
        shop->BuyStartMoney();
        return;
    }
}
