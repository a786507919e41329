#pragma once
#include "engine/input/Input.h"

#include <algorithm>

// The screen in pixels, never 0, for the bots' finger arithmetic.
inline float screenWidth() { return static_cast<float>(std::max(1, engine::Input::screenWidth())); }
inline float screenHeight() { return static_cast<float>(std::max(1, engine::Input::screenHeight())); }
