#pragma once
#include "engine/core/GameObject.h"

#include <vector>

class MoneyManager;

// The autoplay's shopping before a run. While the start prompt shows, it taps each shop button that
// is shown, once per level, in this fixed order: start money, income, range, rate. A button whose
// price the coins reach buys with coins; otherwise the tap asks for the upgrade's video, which the
// publishing SDK shows or not as `--ads` says (from level 4 on, where the shop offers videos).
class ShopBot {
public:
    static void beforeRun(bool startPromptShowing);
    // The scene's shop buttons in the bot's order.
    static std::vector<MoneyManager*> buttonsInOrder();

private:
    static inline std::vector<engine::Ref<MoneyManager>> shopped_; // the buttons already tapped
};
