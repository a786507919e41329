// Must not compile: an enum's content names declared in a source file instead of its header.
#include "engine/content/EnumNames.h"

namespace probe {
enum class Colour { Red, Green };
ENGINE_ENUM(Colour, {{"Red", Colour::Red}, {"Green", Colour::Green}});
} // namespace probe
