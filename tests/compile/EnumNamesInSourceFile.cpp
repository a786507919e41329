// Must not compile: an enum's content names declared in a source file instead of its header.
// Refused with: ENGINE_ENUM\(Colour\) belongs in the header that declares the enum
#include "engine/content/EnumNames.h"

namespace probe {
enum class Colour { Red, Green };
ENGINE_ENUM(Colour, {{"Red", Colour::Red}, {"Green", Colour::Green}});
} // namespace probe
