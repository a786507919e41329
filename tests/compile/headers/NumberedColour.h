#pragma once
// An enum whose own header gives it as a plain number.
#include "engine/content/EnumNames.h"

namespace probe {
enum class Colour { Red, Green };
ENGINE_ENUM_NUMBERS(Colour);
} // namespace probe
