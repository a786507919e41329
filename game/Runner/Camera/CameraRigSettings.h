#pragma once
#include "Runner/Camera/CameraAnglePreset.h"
#include "engine/content/Fields.h"

#include <glm/vec3.hpp>

// What a camera rig (the runner's, the shot's) is set to in content: a preset angle, its own offsets
// on top of it and how it follows. Both rigs derive from it, so a document names these fields the
// same on either.
struct CameraRigSettings {
    CameraAnglePreset m_CameraAnglePreset = CameraAnglePreset::Behind;
    glm::vec3 m_Offset{0.0f};
    glm::vec3 m_LookAtOffset{0.0f};
    bool m_LockCameraPosition = false;
    bool m_SmoothCameraFollow = false;
    float m_SmoothCameraFollowStrength = 10.0f;

    static void describe(engine::Fields<CameraRigSettings>& f);

    // Where the rig sits from what it follows, and where it looks from there: the preset's plus its own.
    glm::vec3 GetCameraOffset() const;
    glm::vec3 GetCameraLookAtOffset() const;
    // Whether the rig keeps to the followed object's centre line, by its own choice or its preset's.
    bool GetCameraLockStatus() const;
};
