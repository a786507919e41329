#pragma once
// A side header that gives the same enum names as well.
#include "NumberedColour.h"

namespace probe {
ENGINE_ENUM(Colour, {{"Red", Colour::Red}, {"Green", Colour::Green}});
} // namespace probe
