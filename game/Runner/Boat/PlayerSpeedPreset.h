/*
 * Defines the speed presets and pairs each with its text name; the speeds themselves come from
 * PlayerController::GetDefaultSpeed, which also treats unlisted values as Custom.
 */
#pragma once
#include "engine/content/EnumNames.h"

#include <cstdint>

// The boat's forward speed choices; Custom uses PlayerController::m_CustomPlayerSpeed.
enum class PlayerSpeedPreset : std::int32_t { Slow = 0, Medium = 1, Fast = 2, Custom = 3 };

ENGINE_ENUM(PlayerSpeedPreset, {{"Slow", PlayerSpeedPreset::Slow},
                                {"Medium", PlayerSpeedPreset::Medium},
                                {"Fast", PlayerSpeedPreset::Fast},
                                {"Custom", PlayerSpeedPreset::Custom}});
