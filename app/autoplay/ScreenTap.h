#pragma once
// Where the bots put a finger to press a screen's button.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace autoplay {

// The centre of a UI object's rectangle, in screen pixels.
glm::vec2 screenCentre(const engine::GameObject& object);
// Whether a tap at the object's centre reaches it: a screen laid over it takes the tap first.
bool tappable(const engine::GameObject& object);

} // namespace autoplay
