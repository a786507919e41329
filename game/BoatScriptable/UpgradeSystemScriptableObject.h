#pragma once
#include <vector>

class UpgradeSystemScriptableObject {
public:
    struct UpgradeLevel {
        int damageLevelUp = 0;
        int critLevelUp = 0;
        int ammoLevelUp = 0;
    };

    std::vector<UpgradeLevel> levels;
};
