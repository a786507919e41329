/*
 * Keeps the boat's health, shield layers and sunk state, and passes each change on through events.
 * Static events from other components drive it: a new boat tier fills the health, the shooting
 * scene binds the HUD, a revive refloats the boat and the monster's destruction makes it immune.
 * TakeHit is the way damage comes in; it updates health first, then the HUD, and then either sinks
 * the boat through StartKill and Kill or uses up a shield layer. While _sinked or _immune is set,
 * hits change nothing.
 */
#include "LevelEnd/BoatHealth/BoatHealth.h"

#include "LevelEnd/BoatHealth/Revive.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "Project/Evolution/EvolutionManager.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/services/PublishingSdk.h"
#include "engine/tween/WidgetTweens.h"

#include <string>

ENGINE_COMPONENT(BoatHealth, "BoatHealth");

void BoatHealth::describe(engine::Fields<BoatHealth>& f) {
    f.field("takeHitParticle", &BoatHealth::takeHitParticle);
    f.field("smokeParticle", &BoatHealth::smokeParticle);
    f.field("reviveParticle", &BoatHealth::reviveParticle);
    f.field("instParticle", &BoatHealth::instParticle);
    f.field("hitSound", &BoatHealth::hitSound);
    f.field("sinkSound", &BoatHealth::sinkSound);
    f.field("shieldFill", &BoatHealth::shieldFill);
    f.field("healthText", &BoatHealth::healthText);
    f.field("shieldBaseImage", &BoatHealth::shieldBaseImage);
    f.method("Shield", &BoatHealth::Shield);
    f.method("DisableShield", &BoatHealth::DisableShield);
    f.method("Immune", &BoatHealth::Immune);
    f.method("StartKill", &BoatHealth::StartKill);
}

void BoatHealth::onCreate() {
    SniperController::shootingSceneEvent.add(this, &BoatHealth::SetReferences);
    EvolutionManager::evolutionEvent.add(this, &BoatHealth::SetHealth);
    Revive::reviveEvent.add(this, &BoatHealth::StartRevive);
    Monster::monsterDestroyedEvent.add(this, &BoatHealth::Immune);
}

void BoatHealth::onStart() {
    // The first tier may have been picked before this component listened.
    if (EvolutionManager* evolution = EvolutionManager::Instance())
        if (const BoatsScriptableObject::Boat* boat = evolution->scriptableBoat()) SetHealth(*boat);
}

SniperController* BoatHealth::Sniper() {
    if (!sniper) sniper = engine::findObjectOfType<SniperController>();
    return sniper.get();
}

void BoatHealth::SetHealth(const BoatsScriptableObject::Boat& boat) {
    // A new tier also refills the health. The floor of 1 keeps the maximum from being zero when
    // ShowHealth divides by it.
    _boatCurrentHealth = _boatMaxHealth = std::max(1, boat.health);
    ShowHealth();
}

void BoatHealth::SetReferences() {
    Sniper();
    if (engine::GameObject* filler = engine::GameObject::findWithTag("HealthFiller")) {
        // References set by the scene are kept; only empty ones are looked up.
        if (!shieldFill) shieldFill = filler->getComponent<engine::Image>();
        if (!healthText)
            if (engine::Transform* parent = filler->transform().parent())
                if (auto texts = parent->gameObject().getComponentsInChildren<engine::Text>(true); !texts.empty())
                    healthText = *texts.front();
    }
    if (!shieldBaseImage) shieldBaseImage = engine::GameObject::findWithTag("ShieldBaseImage");
    if (engine::GameObject* icons = engine::GameObject::findWithTag("ShieldUI"))
        for (engine::Transform* child : icons->transform().children()) _shields.emplace_back(child->gameObject());
    // A hit of 0 takes no health and raises no takeHitEvent, but it draws the freshly bound HUD
    // and calls EnableShooting(false), unless the boat is sunk or immune.
    TakeHit(0);
}

void BoatHealth::ShowHealth() {
    if (shieldFill) {
        // Stops the previous bar tween so that two quick hits do not pull the fill in different
        // directions.
        _barTween.kill();
        const float fill = static_cast<float>(_boatCurrentHealth) / static_cast<float>(_boatMaxHealth);
        _barTween = engine::tween::fillAmount(*shieldFill, fill, kBarSeconds);
    }
    // The text stops at 0, while the event below carries the raw value, which a sinking hit can
    // push negative.
    if (healthText) healthText->setText(std::to_string(std::max(0, _boatCurrentHealth)));
    healthChangedEvent.raise(_boatCurrentHealth, _boatMaxHealth);
}

void BoatHealth::TakeHit(int hitPower) {
    if (_sinked || _immune) return;
    if (!shield) _boatCurrentHealth -= hitPower;
    // Raised before ShowHealth sends healthChangedEvent. DamageFeedback relies on this order: its
    // flash is under way when the new health arrives. A shielded hit raises it too.
    if (hitPower >= 1 && _boatCurrentHealth >= 1) takeHitEvent.raise();
    ShowHealth();
    if (hitPower >= 1 && !shield) {
        if (takeHitParticle) takeHitParticle->play();
        if (hitSound) hitSound->play();
    }
    // Integer division sets the threshold: a maximum of 10 gives 2, so smoke starts at 1.
    if (_boatCurrentHealth < _boatMaxHealth / 4 && smokeParticle) smokeParticle->play();
    if (_boatCurrentHealth <= 0) {
        StartKill();
        return;
    }
    if (SniperController* controller = Sniper()) controller->EnableShooting(false);
    if (!shield) return;
    if (_shieldHitCount >= 1) {
        // Icons go out from the front. With three, the count runs 3, 2, 1 and the index 0, 1, 2;
        // the third hit leaves no layer and falls through to DisableShield. With no icons, the
        // first shielded hit ends the shield.
        const std::size_t icon = _shields.size() - static_cast<std::size_t>(_shieldHitCount);
        if (icon < _shields.size() && _shields[icon]) _shields[icon]->setActive(false);
        if (--_shieldHitCount >= 1) return;
    }
    DisableShield();
}

void BoatHealth::StartKill() {
    if (_sinked) return;
    startRoutine(Kill());
}

engine::Routine BoatHealth::Kill() {
    // Set before killEvent, so listeners already see a sunk boat and further hits or StartKill
    // calls drop out until StartRevive clears it.
    _sinked = true;
    if (SniperController* controller = Sniper()) controller->DisableShooting();
    if (sinkSound) sinkSound->play();
    killEvent.raise();
    engine::PublishingSdk::instance().levelCompleted(engine::LevelType::Regular,
                                                     Quirn::Common::GameManager::Instance()->playCounter);
    // Nothing follows this wait, but it is the only co_ keyword in the body and so what makes Kill
    // a coroutine.
    co_await engine::wait::nextFrame();
}

void BoatHealth::StartRevive() {
    if (!_sinked) return; // a stray video reward must not heal a floating boat
    if (reviveParticle) reviveParticle->play();
    if (smokeParticle) smokeParticle->stop();
    // Rounded down: a maximum of 25 comes back with 12.
    _boatCurrentHealth = _boatMaxHealth / 2;
    _sinked = false;
    ShowHealth();
    revivedEvent.raise();
    if (SniperController* controller = Sniper()) controller->Revive();
}

void BoatHealth::Shield() {
    shield = true;
    // One layer per icon. The count is full at once, although ShowShields lights the icons one per
    // frame.
    _shieldHitCount = static_cast<int>(_shields.size());
    ShowShieldBase(true);
    startRoutine(ShowShields());
    if (smokeParticle) smokeParticle->stop();
}

engine::Routine BoatHealth::ShowShields() {
    for (std::size_t i = 0; i < _shields.size(); ++i) {
        if (_shields[i]) _shields[i]->setActive(true);
        co_await engine::wait::nextFrame();
    }
}

void BoatHealth::DisableShield() {
    if (instParticle) instParticle->setActive(false);
    shield = false;
    ShowShieldBase(false);
}

void BoatHealth::ShowShieldBase(bool shown) {
    if (!shieldBaseImage) return;
    for (engine::Image* image : shieldBaseImage->getComponentsInChildren<engine::Image>(true)) image->setEnabled(shown);
}

// Nothing in this class clears the flag again. It blocks TakeHit, but StartKill does not look at
// it.
void BoatHealth::Immune() { _immune = true; }
