#pragma once
// A curve of keys with tangents, evaluated as cubic Hermite segments: the shape the feature's tweens
// follow from 0 to 1. Before the first key and after the last the curve holds their values.
#include "engine/content/Fields.h"

#include <vector>

namespace Ludra::Core {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope arriving at the key
    float outTangent = 0.0f; // slope leaving it

    static void describe(engine::Fields<CurveKey>& f);
};

class AnimationCurve {
public:
    std::vector<CurveKey> keys; // in time order

    // Flat tangents at both ends: slow out of the start, slow into the end.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 for a curve without keys; a NaN time reads as the start.
    float Evaluate(float time) const;

    static void describe(engine::Fields<AnimationCurve>& f);
};

} // namespace Ludra::Core
