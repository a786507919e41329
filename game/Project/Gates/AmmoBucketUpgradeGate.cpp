/*
 * Runs a money gate that belongs to a bucket and reuses the base gate's announcements and sounds.
 * The value changes through BumpMoney, EnableText gives the gate its open look, and OnEnter closes
 * the sibling gates, reports to the bucket, pays and destroys the object. It replaces the base
 * onStart and OnEnter outright, so changes made there do not reach this gate.
 */
#include "Project/Gates/AmmoBucketUpgradeGate.h"

#include "Project/Shop/IncomeManager.h"
#include "Project/Tweens/PunchScale.h"
#include "Quirn/Feedback/SFXManager.h"
#include "Quirn/Flow/Utils.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(AmmoBucketUpgradeGate, "AmmoBucketUpgradeGate");

void AmmoBucketUpgradeGate::describe(engine::Fields<AmmoBucketUpgradeGate>& f) {
    f.base<Gate>();
    f.field("bucket", &AmmoBucketUpgradeGate::bucket);
    f.field("otherGates", &AmmoBucketUpgradeGate::otherGates);
    f.field("enabledSprite", &AmmoBucketUpgradeGate::enabledSprite);
    f.method("EnableText", &AmmoBucketUpgradeGate::EnableText);
}

void AmmoBucketUpgradeGate::onCreate() {
    // The base call looks up sfxManager; without it OnEnter would play no sound.
    Gate::onCreate();
    if (!bucket) bucket = gameObject().getComponentInParent<UpgradeGateHolder>(true);
}

void AmmoBucketUpgradeGate::onStart() {
    // No twin search: the bucket links its three gates itself.
    _moneyCache = money;
    RefreshDisplay();
    if (!text) return;
    engine::Ref<engine::TextMesh3D> shown = text;
    // The lambdas hold their own Ref and test it on each call, because the text can be destroyed
    // while the tween is still running.
    engine::tween::to([shown] { return shown ? shown->alpha() : 0.0f; },
                      [shown](float a) {
                          if (shown) shown->setAlpha(a);
                      },
                      1.0f, 0.1f)
        .target(*text);
}

std::string AmmoBucketUpgradeGate::ValueText() const {
    std::string shown("+");
    return shown.append(Quirn::Common::Utils::FormatNumber(money)).append("$");
}

void AmmoBucketUpgradeGate::RefreshDisplay() {
    if (text) text->setText(ValueText());
}

// Bump is an empty override here, so a shot adds nothing by itself; amounts come in through this
// method.
void AmmoBucketUpgradeGate::BumpMoney(int bump) {
    PunchSelf();
    money += static_cast<float>(bump);
    RefreshDisplay();
}

void AmmoBucketUpgradeGate::EnableText() {
    if (text) {
        engine::Ref<engine::TextMesh3D> shown = text;
        engine::tween::to([shown] { return shown ? shown->alpha() : 0.0f; },
                          [shown](float a) {
                              if (shown) shown->setAlpha(a);
                          },
                          1.0f, 0.1f)
            .target(*text);
        if (auto* plate = text->gameObject().getComponentInParent<engine::SpriteRenderer>(true)) {
            if (enabledSprite) plate->sprite = enabledSprite;
            plate->color = engine::Color::white();
        }
    }
    PunchSelf();
}

void AmmoBucketUpgradeGate::OnEnter(engine::GameObject& other) {
    // The gate counts only while the muzzle is still before its plane: with the gate at z 100, a
    // muzzle at 100 or beyond is ignored. If no such object is found, the test is skipped and the
    // gate is taken.
    if (engine::GameObject* muzzle = engine::GameObject::find("ShootingPosition");
        muzzle && muzzle->transform().position().z >= transform().position().z)
        return;
    for (const auto& gate : otherGates)
        if (gate) gate->complete = true;
    complete = true;
    if (bucket) bucket->CompleteBucket();
    PunchEnteringBoat(other);
    AnnouncePassed(Kind(), money);
    if (sfxManager) sfxManager->GateEnter(money);
    // Only a gain is scaled: 2000 at a multiplier of 1.5 is announced as 3000. The passed event
    // above carries the unscaled value.
    AnnounceGateMoney(money > 0 ? money * IncomeManager::SceneMultiplier() : money);
    engine::destroy(gameObject());
}
