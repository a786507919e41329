#pragma once
// Fades its own UI graphic's opacity from `from` to `to`, keeping its colour.
#include "Ludra/Core/CurveTween.h"

#include "engine/core/Ref.h"

namespace engine {
class Graphic;
}

namespace Ludra::Core {

class AlphaTween final : public CurveTween {
public:
    float from = 0.0f;
    float to = 1.0f;

    static void describe(engine::Fields<AlphaTween>& f);

protected:
    void TakeTarget() override;
    void ApplyStart() override { SetAlpha(from); }
    void Apply(float share) override { SetAlpha(from + (to - from) * share); }
    void ApplyEnd() override { SetAlpha(to); }

private:
    void SetAlpha(float alpha);

    engine::Ref<engine::Graphic> image;
};

} // namespace Ludra::Core
