#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// Keeps the ammunition-upgrade set-up of the player's test variant and removes the other; in variant 0
// (or with the outside upgrade system on) the start-money button shrinks to make room.
class AmmoVariantController : public engine::Component {
public:
    static constexpr const char* kUpgradeSystemKey = "UpgradeSystemEnabled";
    static constexpr const char* kVariantKey = "RaceMeta";
    static constexpr float kSmallMoneyButton = 0.3f;

    engine::Ref<engine::GameObject> ammoManagerVariant0;
    engine::Ref<engine::GameObject> ammoManagerVariant1;
    engine::Ref<engine::GameObject> ammoManagerVariant1Button;
    engine::Ref<engine::GameObject> MoneyButton;

    static void describe(engine::Fields<AmmoVariantController>& f);

protected:
    void onStart() override;
};
