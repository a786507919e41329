/*
 * Holds a list of upgrade levels, each three integers that start at 0 and are filled by name from
 * a config document.
 */
#pragma once
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"
#include <vector>

class UpgradeSystemScriptableObject : public engine::Asset {
public:
    struct UpgradeLevel {
        int damageLevelUp = 0;
        int critLevelUp = 0;
        int ammoLevelUp = 0;

        static void describe(engine::Fields<UpgradeLevel>& f);
    };

    std::vector<UpgradeLevel> levels;

    static void describe(engine::Fields<UpgradeSystemScriptableObject>& f);
};
