/*
 * Holds the shot count and blast radii, and fires a shot as a routine: create it hidden, wait, aim
 * it, release it, then let the camera follow. Fire does not lower left_; that is left to the
 * caller, through SetLeft.
 */
#include "LevelEnd/Sniper/SniperShots.h"

#include "LevelEnd/Projectiles/Projectile.h"
#include "LevelEnd/Projectiles/ProjectileCamera.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "Quirn/Feedback/SFXManager.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

void SniperShots::SetPower(float voxel, float chunk) {
    voxelAoe_ = voxel;
    chunkAoe_ = chunk;
}

void SniperShots::TakeTierPower(float voxel, float chunk) {
    if (voxel > 0) voxelAoe_ = voxel;
    if (chunk > 0) chunkAoe_ = chunk;
}

engine::Routine SniperShots::Fire(SniperController& sniper, engine::Ray sight, std::function<void()> made) {
    const glm::vec3 from = sight.origin;
    const glm::vec3 aim = sight.direction;
    engine::GameObject& shot = engine::instantiate(sniper.projectile, from, engine::math::lookRotation(aim));
    shot.setActive(false);
    made();
    Projectile* flight = shot.getComponent<Projectile>();
    if (flight) {
        flight->aoe = voxelAoe_;
        // The multiplier scales the chunk radius alone: 1.5 on a radius of 2 gives 3.
        flight->chunkAoe = sniper.chunkAoeMultiplier * chunkAoe_;
        flight->sniper = &sniper;
        if (boosted_) flight->ShowPower();
    }
    engine::Ref<engine::GameObject> held = shot;
    co_await engine::wait::seconds(0.3);
    // The shot may be destroyed during the wait, and then nothing is fired.
    if (!held) co_return;
    engine::RaycastHit hit;
    // The ray is cast after the wait but along the sight passed in, so turning the view meanwhile
    // does not move the shot. A miss aims 1000 units ahead.
    const glm::vec3 target = engine::Physics::raycast(from, aim, hit, engine::Physics::kInfinity, Projectile::kTargetMask)
                                 ? hit.point
                                 : from + aim * 1000.0f;
    const glm::vec3 way = target - from;
    // A hit at the muzzle itself leaves no direction to normalize, so it becomes zero instead of
    // NaN.
    if (flight) flight->direction = glm::length(way) < 1e-5f ? glm::vec3(0.0f) : glm::normalize(way);
    held->transform().setRotation(engine::math::lookRotation(flight ? flight->direction : aim));
    held->setActive(true);
    if (sniper.projectileCamera) sniper.projectileCamera->projectile = *held;
    if (sniper.fireParticles) sniper.fireParticles->play();
    if (sniper.fireSound) sniper.fireSound->play();
    if (engine::GameObject* feedback = engine::GameObject::findWithTag("SFXManager"))
        if (auto* sfx = feedback->getComponent<Quirn::Common::SFXManager>()) sfx->VibrateLight();
    co_await engine::wait::nextFrame();
    if (follow_ && sniper.projectileCamera) sniper.projectileCamera->StartFollow(true);
}
