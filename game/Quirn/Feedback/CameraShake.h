#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

namespace Quirn::Common {

// Shakes its object's position (a camera or a camera rig) with a fading position shake.
class CameraShake : public engine::Component {
public:
    float defaultDuration = 0.25f;
    glm::vec3 defaultStrength{0.0f, 0.0f, 1.0f};

    void Shake(float duration, const glm::vec3& strength);
    void Shake() { Shake(defaultDuration, defaultStrength); }

    static void describe(engine::Fields<CameraShake>& f);
};

} // namespace Quirn::Common
