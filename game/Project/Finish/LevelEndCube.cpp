/*
 * Keeps a cube's number and its label in step and ends the cube in one of two ways: shots wear the
 * number down until it bursts, or the boat runs into it and is frozen. Hit and OnEnter both return
 * once _kill or _burst is set, so one ending rules out the other.
 */
#include "Project/Finish/LevelEndCube.h"

#include "Project/Shooting/RunnerShooter.h"
#include "Project/Tweens/PunchScale.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"

#include <string>

ENGINE_COMPONENT(LevelEndCube, "LevelEndCube");

void LevelEndCube::describe(engine::Fields<LevelEndCube>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("destroyParticle", &LevelEndCube::destroyParticle);
    f.field("health", &LevelEndCube::health);
    f.field("text", &LevelEndCube::text);
    f.field("diamondTemplate", &LevelEndCube::diamondTemplate);
}

void LevelEndCube::onStart() { ShowHealth(); }

void LevelEndCube::SetHealth(int number) {
    health = number;
    ShowHealth();
}

void LevelEndCube::ShowHealth() {
    if (text) text->setText(std::to_string(health));
}

void LevelEndCube::Hit(float hit) {
    if (_kill || _burst) return;
    if (PunchScale* punch = gameObject().getComponent<PunchScale>()) punch->Punch();
    // The cast drops the fraction: a hit of 2.7 takes off 2, and one below 1 takes nothing.
    health -= static_cast<int>(hit);
    if (health <= 0) Burst();
    ShowHealth();
}

void LevelEndCube::Burst() {
    // Set first, so a further hit cannot burst the cube again and leave a second diamond.
    _burst = true;
    const glm::vec3 at = transform().position();
    if (destroyParticle) engine::instantiate(destroyParticle, at + glm::vec3(0, 2, 0), glm::quat(1, 0, 0, 0));
    if (diamondTemplate) engine::instantiate(diamondTemplate, at, glm::quat(1, 0, 0, 0));
    burstEvent.raise();
    engine::destroy(gameObject());
}

void LevelEndCube::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    if (_kill || _burst) return;
    // Touching a cube beside the lane whose centre is already behind the bow does not stop the boat.
    if (engine::GameObject* bow = engine::GameObject::find("ShootingPosition");
        bow && bow->transform().position().z >= transform().position().z)
        return;
    // Reached when the cube's centre is ahead of the bow, or when no ShootingPosition exists to
    // compare with.
    _kill = true;
    if (PlayerController* player = PlayerController::Instance()) {
        player->FreezeBoth();
        if (auto* shooter = player->gameObject().getComponent<RunnerShooter>()) shooter->_shoot = false;
    }
    killEvent.raise();
}
