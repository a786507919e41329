#include "meta/Menus/AmmoVariantController.h"

#include "engine/services/PublishingSdk.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"

ENGINE_COMPONENT(AmmoVariantController, "AmmoVariantController");

void AmmoVariantController::describe(engine::Fields<AmmoVariantController>& f) {
    f.field("ammoManagerVariant0", &AmmoVariantController::ammoManagerVariant0);
    f.field("ammoManagerVariant1", &AmmoVariantController::ammoManagerVariant1);
    f.field("ammoManagerVariant1Button", &AmmoVariantController::ammoManagerVariant1Button);
    f.field("MoneyButton", &AmmoVariantController::MoneyButton);
}

void AmmoVariantController::onStart() {
    // The run's test variant as the remote configuration gives it (the boot copies it into
    // ABVariant); a game state made without the boot keeps the shipped default set-up.
    const int variant = engine::PublishingSdk::instance().remoteInt(kVariantKey, 1);
    if (variant == 1) {
        if (ammoManagerVariant1) engine::destroy(*ammoManagerVariant1);
    } else if (variant == 0) {
        if (ammoManagerVariant1) ammoManagerVariant1->setActive(true);
        if (ammoManagerVariant0) engine::destroy(*ammoManagerVariant0);
    }
    const bool upgradeSystem = engine::SettingsStore::instance().getInt(kUpgradeSystemKey, 0) == 1;
    if ((upgradeSystem || variant == 0) && MoneyButton)
        MoneyButton->transform().setLocalScale(glm::vec3(kSmallMoneyButton));
}
