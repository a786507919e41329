// Must not compile: a content field whose enum says neither its names nor that it is a plain number.
// Refused with: an enum in content needs ENGINE_ENUM \(names\) or ENGINE_ENUM_NUMBERS
#include "engine/content/Fields.h"

namespace probe {
enum class Colour { Red, Green };
struct Paint {
    Colour colour = Colour::Red;
    static void describe(engine::Fields<Paint>& f) { f.field("colour", &Paint::colour); }
};
} // namespace probe

const engine::TypeDescription& paintDescription() { return engine::descriptionOf<probe::Paint>(); }
