/*
 * Starts a position shake on its own transform, with duration and strength from the caller or,
 * through the overload without parameters, from the content defaults.
 */
#include "Quirn/Feedback/CameraShake.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

namespace Quirn::Common {

void CameraShake::describe(engine::Fields<CameraShake>& f) {
    f.field("defaultDuration", &CameraShake::defaultDuration);
    f.field("defaultStrength", &CameraShake::defaultStrength);
    // Shake is overloaded, so the cast selects the version that content can call without
    // arguments.
    f.method("Shake", static_cast<void (CameraShake::*)()>(&CameraShake::Shake));
}

void CameraShake::Shake(float duration, const glm::vec3& strength) {
    constexpr int vibrato = 10;
    constexpr float randomness = 15.0f;
    engine::tween::shakePosition(transform(), duration, strength, vibrato, randomness, /*snapping*/ false,
                                 /*fadeOut*/ true);
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::CameraShake, "CameraShake");
