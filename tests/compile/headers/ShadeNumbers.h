#pragma once
// A side header that says the same enum is a plain number.
#include "NamedShade.h"

namespace probe {
ENGINE_ENUM_NUMBERS(Shade);
} // namespace probe
