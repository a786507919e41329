/*
 * Pays out a coin once. Collect() marks and hides the coin first, then looks up the coins manager
 * and the sound manager by tag, so nothing has to be wired between templates.
 */
#include "Project/Course/CoinPickup.h"

#include "Quirn/Coins/CoinsManager.h"
#include "Quirn/Feedback/SFXManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(CoinPickup, "CoinPickup");

void CoinPickup::describe(engine::Fields<CoinPickup>& fields) {
    fields.field("coins", &CoinPickup::coins, engine::Range::atLeast(0));
    fields.field("model", &CoinPickup::model);
    fields.field("spinPhasePerUnit", &CoinPickup::spinPhasePerUnit);
    fields.method("Collect", &CoinPickup::Collect);
}

void CoinPickup::onCreate() {
    if (!model || spinPhasePerUnit == 0.0f) return;
    // Follows world z: at 15 degrees per unit, coins at z 10 and z 12 start at 150 and 180
    // degrees.
    model->transform().setLocalEulerAngles({0.0f, transform().position().z * spinPhasePerUnit, 0.0f});
}

void CoinPickup::Collect() {
    if (_collected) return; // two contacts in one step must not pay twice
    _collected = true;
    // Hidden before the lookup, so the coin disappears even when there is no manager to credit.
    gameObject().setActive(false);
    engine::GameObject* holder = engine::GameObject::findWithTag("CoinsManager");
    auto* coinsManager = holder ? holder->getComponent<Quirn::Common::CoinsManager>() : nullptr;
    if (!coinsManager) {
        engine::log::warn("CoinPickup '{}': no CoinsManager in the scene to credit {} coins", gameObject().name(), coins);
        return;
    }
    coinsManager->AddCoins(coins);
    // Reached only after the coins were credited; a missing sound manager is passed over silently.
    if (engine::GameObject* sound = engine::GameObject::findWithTag("SFXManager"))
        if (auto* sfx = sound->getComponent<Quirn::Common::SFXManager>()) sfx->PickUp();
}
