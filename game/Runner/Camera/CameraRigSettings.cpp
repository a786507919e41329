/*
 * Combines a preset's table entry with the rig's own values. The preset's number is the index into
 * each table, so enum values and table order must match: Behind (0, 5, -9) plus an own offset of
 * (0, 1, 0) gives (0, 6, -9).
 */
#include "Runner/Camera/CameraRigSettings.h"

#include <cstddef>

void CameraRigSettings::describe(engine::Fields<CameraRigSettings>& f) {
    f.field("m_CameraAnglePreset", &CameraRigSettings::m_CameraAnglePreset);
    f.field("m_Offset", &CameraRigSettings::m_Offset);
    f.field("m_LookAtOffset", &CameraRigSettings::m_LookAtOffset);
    f.field("m_LockCameraPosition", &CameraRigSettings::m_LockCameraPosition);
    f.field("m_SmoothCameraFollow", &CameraRigSettings::m_SmoothCameraFollow);
    f.field("m_SmoothCameraFollowStrength", &CameraRigSettings::m_SmoothCameraFollowStrength);
}

glm::vec3 CameraRigSettings::GetCameraOffset() const {
    return kPresetOffsets[static_cast<std::size_t>(m_CameraAnglePreset)] + m_Offset;
}

glm::vec3 CameraRigSettings::GetCameraLookAtOffset() const {
    return kPresetLookAtOffsets[static_cast<std::size_t>(m_CameraAnglePreset)] + m_LookAtOffset;
}

bool CameraRigSettings::GetCameraLockStatus() const {
    // The rig's own flag can only add the lock: Side stays locked even when the flag is false.
    return m_LockCameraPosition || kPresetLockCameraPosition[static_cast<std::size_t>(m_CameraAnglePreset)];
}
