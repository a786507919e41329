#pragma once
#include "engine/content/EnumNames.h"

#include <functional>

namespace engine {

// The standard easing curves. Each maps progress 0..1 to eased progress, 0 → 0 and 1 → 1.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

ENGINE_ENUM(Ease, {{"Linear", Ease::Linear},
                   {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
                   {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
                   {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
                   {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
                   {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
                   {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
                   {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
                   {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
                   {"InOutElastic", Ease::InOutElastic},
                   {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
                   {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
                   {"InOutBounce", Ease::InOutBounce}});

// What a tween uses when the caller names no ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Shape of the back and elastic curves. A period of 0 means the standard one (0.3, or 0.45 for in-out);
// an amplitude below 1 means 1.
struct EaseShape {
    float overshoot = 1.70158f;
    float amplitude = 1.0f;
    float period = 0.0f;
};

// t is clamped to 0..1 first; back and elastic curves leave 0..1 on the way.
float evaluateEase(Ease ease, float t, const EaseShape& shape = {});

// An ease as a tween holds it: a named curve with its shape, or a function of the caller's.
struct EaseCurve {
    Ease ease = kDefaultEase;
    EaseShape shape;
    std::function<float(float)> custom;

    float operator()(float t) const { return custom ? custom(t) : evaluateEase(ease, t, shape); }
    bool isLinear() const { return !custom && ease == Ease::Linear; }
};

} // namespace engine
