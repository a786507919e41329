#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

// The sniper camera's runner-side part: its tilt, and the particles every runner volley plays.
class ShootingCamera : public engine::Component {
public:
    engine::Ref<engine::Transform> shootingPosition; // the zoom-in point of the fight
    engine::Ref<engine::ParticleSystem> shootingParticles;
    glm::vec3 shootingRotation{5.0f, 0.0f, 0.0f};

    static void describe(engine::Fields<ShootingCamera>& f);

protected:
    void onStart() override { transform().setEulerAngles(shootingRotation); }
};
