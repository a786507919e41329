/*
 * A gate that pays into the player's shooter instead of run money. It replaces the base onStart,
 * Bump and OnEnter without calling them, so a step added to those has to be repeated here. Twins,
 * wall, sign and announcement work through the helpers inherited from Gate.
 */
#include "Project/Gates/ShooterGate.h"

#include "Project/Gates/GateBlock.h"
#include "Project/Shooting/RunnerShooter.h"
#include "Quirn/Feedback/SFXManager.h"
#include "Quirn/Flow/Utils.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(ShooterGate, "ShooterGate");

void ShooterGate::describe(engine::Fields<ShooterGate>& f) {
    f.base<Gate>();
    f.field("fireRate", &ShooterGate::fireRate);
    // "type" names the component in documents, so the label goes by another name there.
    f.field("typeLabel", &ShooterGate::type);
    f.field("boardColors", &ShooterGate::boardColors);
}

void ShooterGate::onStart() {
    _moneyCache = money;
    if (type) type->setText(fireRate ? "+ Fire Rate" : "+ Fire Range");
    RefreshDisplay();
    if (!twinGate) FindTwin();
}

std::string ShooterGate::ValueText() const {
    std::string shown(money < 0 ? "-" : "+");
    return shown.append(Quirn::Common::Utils::FormatNumber(money));
}

void ShooterGate::RefreshDisplay() {
    // The base paints the board green or red first, and the colour for the kind then covers the
    // green. In the other order the green would win. If boardColors is too short the green stays.
    Gate::RefreshDisplay();
    const std::size_t kind = fireRate ? 0 : 1;
    if (money >= 0 && kind < boardColors.size()) SetBoardColor(boardColors[kind]);
}

void ShooterGate::Bump(float) {
    if (BlockedByWall()) {
        gateBlock->PunchBlock();
        return;
    }
    PunchSelf();
    if (sfxManager) sfxManager->GateHitSfx();
    money += 1.0f;
    RefreshDisplay();
}

void ShooterGate::OnEnter(engine::GameObject& other) {
    if (BlockedByWall()) return;
    const float enteringZ = other.transform().position().z;
    const float gateZ = transform().position().z;
    if (money < 0 && enteringZ >= gateZ) return;
    // Exactly on the gate's plane a non-negative value still counts, while a negative one was
    // already turned away above.
    if (enteringZ > gateZ) return;
    DisableCollider();
    PunchEnteringBoat(other);
    CompleteWithTwin();
    AnnouncePassed(Kind(), money);
    if (sfxManager) sfxManager->GateEnter(money);
    if (RunnerShooter* shooter = RunnerShooter::OfPlayer()) {
        // The rate takes thousandths of the value and the range takes it whole: a value of 50 adds
        // 0.05 to the rate or 50 to the lifetime.
        if (fireRate) shooter->IncreaseProjectileRate(money / 1000.0f);
        else shooter->IncreaseProjectileLifeTime(money);
    }
    ShowSign(false);
}
