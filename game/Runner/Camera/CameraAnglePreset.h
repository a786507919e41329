#pragma once
#include "engine/content/EnumNames.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

// Where a camera rig (the runner's, the shot's) sits relative to what it follows; Custom leaves it to
// the rig's adjustable offsets.
enum class CameraAnglePreset : std::int32_t { Behind = 0, Overhead = 1, Side = 2, FirstPerson = 3, Custom = 4 };

ENGINE_ENUM(CameraAnglePreset, {{"Behind", CameraAnglePreset::Behind},
                                {"Overhead", CameraAnglePreset::Overhead},
                                {"Side", CameraAnglePreset::Side},
                                {"FirstPerson", CameraAnglePreset::FirstPerson},
                                {"Custom", CameraAnglePreset::Custom}});

// Per preset, in its order: where the rig sits from what it follows, where it looks from there, and
// whether it keeps to the followed object's centre line. Each rig adds its own offsets to these.
inline constexpr std::array<glm::vec3, 5> kPresetOffsets{glm::vec3(0, 5, -9), glm::vec3(0, 9, -5), glm::vec3(5, 5, -8),
                                                         glm::vec3(0, 1, 0), glm::vec3(0)};
inline constexpr std::array<glm::vec3, 5> kPresetLookAtOffsets{glm::vec3(0, 2, 6), glm::vec3(0, 0, 4),
                                                               glm::vec3(-0.5f, 1, 2), glm::vec3(0, 1, 2), glm::vec3(0)};
inline constexpr std::array<bool, 5> kPresetLockCameraPosition{false, false, true, false, false};
