#pragma once
#include "engine/content/EnumNames.h"

#include <cstdint>

// How the boat model is swapped for the next tier's.
enum class EvolveMode : std::int32_t { Normal = 0, DownUp = 1, Dissolve = 2 };

ENGINE_ENUM(EvolveMode, {{"Normal", EvolveMode::Normal}, {"DownUp", EvolveMode::DownUp}, {"Dissolve", EvolveMode::Dissolve}});
