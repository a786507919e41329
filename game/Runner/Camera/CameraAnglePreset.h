#pragma once
#include "engine/content/EnumNames.h"

#include <cstdint>

// Where the runner camera sits relative to the boat; Custom leaves it to the adjustable offsets.
enum class CameraAnglePreset : std::int32_t { Behind = 0, Overhead = 1, Side = 2, FirstPerson = 3, Custom = 4 };

ENGINE_ENUM(CameraAnglePreset, {{"Behind", CameraAnglePreset::Behind},
                                {"Overhead", CameraAnglePreset::Overhead},
                                {"Side", CameraAnglePreset::Side},
                                {"FirstPerson", CameraAnglePreset::FirstPerson},
                                {"Custom", CameraAnglePreset::Custom}});
