/*
 * Implements the life of a gate, from shots to payment. Bump raises the value, or for an obstacle
 * works it up to zero, and RefreshDisplay then brings text, signs and board in line with it.
 * OnEnter takes the gate: it shuts the collider, marks the gate and its twin complete, announces
 * the value and pays either coins or run money. An unfinished gateBlock holds off both paths, and
 * the complete flag is what twins share.
 */
#include "Project/Gates/Gate.h"

#include "Project/Gates/GateBlock.h"
#include "Project/Gates/HealthBarTween.h"
#include "Project/Shop/IncomeManager.h"
#include "Project/Tweens/PunchScale.h"
#include "Quirn/Coins/CoinsManager.h"
#include "Quirn/Feedback/SFXManager.h"
#include "Quirn/Flow/Utils.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(Gate, "Gate");

std::string FormatGateMoney(float money) {
    std::string shown(money < 0 ? "-" : "");
    return shown.append(Quirn::Common::Utils::FormatNumber(money)).append("$");
}

void Gate::describe(engine::Fields<Gate>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("obstacle", &Gate::obstacle);
    f.field("gateBlock", &Gate::gateBlock);
    f.field("gatePositive", &Gate::gatePositive);
    f.field("gateNegative", &Gate::gateNegative);
    f.field("levelMoney", &Gate::levelMoney);
    f.field("text", &Gate::text);
    f.field("diamondTemplate", &Gate::diamondTemplate);
    f.field("money", &Gate::money);
    f.field("twinGate", &Gate::twinGate);
    f.field("board", &Gate::board);
    f.field("healthBar", &Gate::healthBar);
    f.method("Bump", &Gate::Bump);
}

void Gate::onCreate() {
    // A scene without the tagged object leaves sfxManager empty, so each use tests it first.
    if (engine::GameObject* sound = engine::GameObject::findWithTag("SFXManager"))
        sfxManager = sound->getComponent<Quirn::Common::SFXManager>();
}

void Gate::onStart() {
    if (obstacle && healthBar) healthBar->setValueWithoutNotify(1.0f);
    // Keeps the starting value, which BumpObstacle later divides by to get the health bar's
    // fraction.
    _moneyCache = money;
    RefreshDisplay();
    // A twin set in the scene, or already linked by the other gate's onStart, is kept. Coin gates
    // do not search.
    if (!twinGate && !levelMoney) FindTwin();
}

std::string Gate::Kind() const {
    if (levelMoney) return "coin";
    return obstacle ? "obstacle" : "money";
}

std::string Gate::ValueText() const { return FormatGateMoney(money); }

void Gate::RefreshDisplay() {
    if (text) text->setText(ValueText());
    // Zero counts as a gain here and for the board, matching the point at which an obstacle is
    // cleared.
    if (gatePositive) gatePositive->setActive(money >= 0);
    if (gateNegative) gateNegative->setActive(money < 0);
    SetBoardColor(money >= 0 ? kGainBoard : kLossBoard);
}

void Gate::SetBoardColor(const engine::Color& color) {
    if (!board) return;
    // Dark enough for the white value to read, and kept out of the fog: the value fades towards the light
    // fog with distance, and a board that faded with it would leave the value nothing to stand out from.
    board->material().color = color;
    board->material().fog = false;
}

void Gate::ShowSign(bool show) {
    if (!gatePositive) return;
    // Switches the parent of the positive sign, not the sign itself, so the choice RefreshDisplay
    // made between the two signs is not disturbed.
    if (engine::Transform* group = gatePositive->transform().parent()) group->gameObject().setActive(show);
}

void Gate::FindTwin() {
    const int gateLayer = engine::Layers::nameToLayer("Gate");
    // A negative index means the layer is not defined, and no mask bit can be made from it.
    if (gateLayer < 0) return;
    for (engine::Collider* collider : engine::Physics::overlapBox(transform().position(), {10.0f, 1.0f, 1.0f},
                                                                  engine::math::identity(),
                                                                  engine::Layers::bit(gateLayer))) {
        Gate* other = collider->gameObject().getComponent<Gate>();
        // The box is centred on this gate, so its own collider can be among the results and must
        // be skipped, as must colliders without a Gate.
        if (&collider->gameObject() == &gameObject() || !other) continue;
        // Both ways: with the link on one side only, a boat straddling the pair could take both.
        other->twinGate = this;
        twinGate = other;
        return;
    }
}

bool Gate::BlockedByWall() const { return gateBlock && !gateBlock->isComplete; }

void Gate::CompleteWithTwin() {
    complete = true;
    if (twinGate) twinGate->complete = true;
}

void Gate::DisableCollider() {
    if (auto* box = gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(false);
}

void Gate::PunchSelf() {
    if (auto* punch = gameObject().getComponent<PunchScale>()) punch->Punch();
}

void Gate::PunchEnteringBoat(engine::GameObject& other) {
    // Searches upwards from the object that entered, since the collider may sit on a child of the
    // object that carries the PunchScale.
    if (auto* punch = other.getComponentInParent<PunchScale>()) punch->Punch();
}

void Gate::Bump(float) {
    // The wall takes the shot first: while it stands, the gate's value, sound and punch are all
    // left out.
    if (BlockedByWall()) {
        gateBlock->PunchBlock();
        return;
    }
    PunchSelf();
    if (sfxManager) sfxManager->GateHitSfx();
    if (obstacle) {
        BumpObstacle();
        return;
    }
    // A losing gate can be shot into a gain: -2500 becomes -1500, -500 and then 500 on the third
    // hit, when RefreshDisplay swaps sign and board.
    money += kMoneyPerHit;
    RefreshDisplay();
}

void Gate::BumpObstacle() {
    if (complete) return;
    money += kObstaclePerHit;
    // Both numbers are negative while the obstacle stands, so the quotient is the part left: -9000
    // after one hit is -6000, giving about 0.67, and the third hit reaches 0 and clears it. The
    // test avoids dividing by a starting value of zero.
    FlashHealthBar(_moneyCache != 0.0f ? money / _moneyCache : 0.0f);
    RefreshDisplay();
    if (money >= 0) ClearObstacle();
}

void Gate::FlashHealthBar(float value) {
    if (healthBar) TweenHealthBar(*healthBar, value);
}

void Gate::ClearObstacle() {
    if (diamondTemplate) engine::instantiate(diamondTemplate, transform().position(), engine::math::identity());
    // Unlike CompleteWithTwin, this marks only this gate; the twin can still be taken after the
    // obstacle is shot away.
    complete = true;
    DisableCollider();
    ShowSign(false);
    if (healthBar) healthBar->gameObject().setActive(false);
}

void Gate::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    // Returning before the collider is disabled leaves the gate untaken, so it can still be
    // entered once the wall is complete.
    if (BlockedByWall()) return;
    // A losing gate only counts when the boat comes at it from before its plane.
    if (money < 0 && other.transform().position().z >= transform().position().z) return;
    // From here the gate is taken. The collider goes off first so that the same gate does not
    // trigger again.
    DisableCollider();
    PunchEnteringBoat(other);
    CompleteWithTwin();
    AnnouncePassed(Kind(), money);
    if (levelMoney) PayCoins();
    else PayMoney();
    if (healthBar) healthBar->gameObject().setActive(false);
    ShowSign(false);
}

void Gate::PayCoins() {
    engine::GameObject* holder = engine::GameObject::findWithTag("CoinsManager");
    // Without a tagged holder or its CoinsManager no coins are added, but the sound and
    // pickUpEvent still follow. The amount is scaled whatever its sign, unlike in PayMoney.
    if (auto* coins = holder ? holder->getComponent<Quirn::Common::CoinsManager>() : nullptr)
        coins->AddCoinsAnimate(money * IncomeManager::SceneMultiplier(), 100);
    if (sfxManager) sfxManager->PickUp();
    pickUpEvent.raise();
}

void Gate::PayMoney() {
    // The sound gets the unscaled value, while the announced money includes income: 1000 at a
    // multiplier of 2 pays 2000, and -1000 stays -1000.
    if (sfxManager) sfxManager->GateEnter(money);
    // Income raises what gates pay, never what they take.
    AnnounceGateMoney(money > 0 ? money * IncomeManager::SceneMultiplier() : money);
}
