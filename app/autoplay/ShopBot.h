#pragma once
#include "engine/core/GameObject.h"

class MoneyManager;

// The autoplay's shopping before a run. While the start prompt shows, it buys each upgrade the coins
// reach, once per level, in this fixed order: start money (the only upgrade the shop sells so far;
// income, range and rate follow it, in that order, as their buttons come). With too few coins it
// asks for the upgrade's video, which the publishing SDK shows or not as `--ads` says.
class ShopBot {
public:
    static void beforeRun(bool startPromptShowing);

private:
    static inline engine::Ref<MoneyManager> shopped_; // the level's shop already visited
};
