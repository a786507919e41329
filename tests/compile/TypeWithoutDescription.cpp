// Must not compile: describing a type that has no description visible here.
// Refused with: T has no description: give it static void describe
#include "engine/content/Fields.h"

namespace probe {
struct Undescribed {
    int value = 0;
};
} // namespace probe

const engine::TypeDescription& undescribed() { return engine::descriptionOf<probe::Undescribed>(); }
