#pragma once
// Scales its object from `initialScale` to `finalScale`; with `loop` it starts over at the end, for ever.
#include "Ludra/Core/CurveTween.h"

#include "engine/core/Math.h"

namespace Ludra::Core {

class ScaleTween final : public CurveTween {
public:
    glm::vec3 initialScale{0.0f};
    glm::vec3 finalScale{1.0f};
    bool loop = false;

    static void describe(engine::Fields<ScaleTween>& f);

protected:
    void ApplyStart() override;
    void Apply(float share) override;
    void ApplyEnd() override;
    bool Loops() const override { return loop; }
};

} // namespace Ludra::Core
