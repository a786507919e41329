/*
 * Finds a state by exact name; the first of duplicates wins, null if none.
 */
#include "engine/render/AnimatorController.h"

namespace engine {

const AnimatorState* AnimatorController::findState(std::string_view name) const {
    for (const AnimatorState& state : states)
        if (state.name == name) return &state;
    return nullptr;
}

} // namespace engine
