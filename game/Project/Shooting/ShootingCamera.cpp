/*
 * Registers the runner's camera part and lets content fill its zoom point, volley particles and
 * tilt, which is applied once at start.
 */
#include "Project/Shooting/ShootingCamera.h"

#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(ShootingCamera, "ShootingCamera");

void ShootingCamera::describe(engine::Fields<ShootingCamera>& f) {
    f.field("shootingPosition", &ShootingCamera::shootingPosition);
    f.field("shootingParticles", &ShootingCamera::shootingParticles);
    f.field("shootingRotation", &ShootingCamera::shootingRotation);
}
