/*
 * Compares engine::evaluateEase with known values: a table holds each listed curve's result at
 * five points, and one loop checks them all. The other tests cover what the table leaves out:
 * progress outside 0 to 1, a custom overshoot, and the curve that a default-made EaseCurve uses.
 * They share only constant data, so their order does not matter.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    std::array<float, 5> expected; // at t = 0, 0.25, 0.5, 0.75, 1
};

// Reference values from the standard closed forms, worked out separately in double precision.
const EaseCase kEaseCases[] = {
    {Ease::Linear, {0, 0.25, 0.5, 0.75, 1}},
    {Ease::InSine, {0, 0.07612047, 0.2928932, 0.6173166, 1}},
    {Ease::OutSine, {0, 0.3826834, 0.7071068, 0.9238795, 1}},
    {Ease::InOutSine, {0, 0.1464466, 0.5, 0.8535534, 1}},
    {Ease::InQuad, {0, 0.0625, 0.25, 0.5625, 1}},
    {Ease::OutQuad, {0, 0.4375, 0.75, 0.9375, 1}},
    {Ease::InOutQuad, {0, 0.125, 0.5, 0.875, 1}},
    {Ease::InCubic, {0, 0.015625, 0.125, 0.421875, 1}},
    {Ease::OutCubic, {0, 0.578125, 0.875, 0.984375, 1}},
    {Ease::InOutCubic, {0, 0.0625, 0.5, 0.9375, 1}},
    {Ease::InQuart, {0, 0.00390625, 0.0625, 0.3164062, 1}},
    {Ease::OutQuart, {0, 0.6835938, 0.9375, 0.9960938, 1}},
    {Ease::InOutQuart, {0, 0.03125, 0.5, 0.96875, 1}},
    {Ease::InQuint, {0, 0.0009765625, 0.03125, 0.2373047, 1}},
    {Ease::OutQuint, {0, 0.7626953, 0.96875, 0.9990234, 1}},
    {Ease::InOutQuint, {0, 0.015625, 0.5, 0.984375, 1}},
    {Ease::InExpo, {0, 0.005524272, 0.03125, 0.1767767, 1}},
    {Ease::OutExpo, {0, 0.8232233, 0.96875, 0.9944757, 1}},
    {Ease::InOutExpo, {0, 0.015625, 0.5, 0.984375, 1}},
    {Ease::InCirc, {0, 0.03175416, 0.1339746, 0.3385622, 1}},
    {Ease::OutCirc, {0, 0.6614378, 0.8660254, 0.9682458, 1}},
    {Ease::InOutCirc, {0, 0.0669873, 0.5, 0.9330127, 1}},
    {Ease::InElastic, {0, -0.005524272, -0.015625, 0.08838835, 1}},
    {Ease::OutElastic, {0, 0.9116117, 1.015625, 1.005524, 1}},
    {Ease::InOutElastic, {0, 0.01196944, 0.5, 0.9880306, 1}},
    {Ease::InBack, {0, -0.06413656, -0.0876975, 0.1825903, 1}},
    {Ease::OutBack, {0, 0.8174097, 1.087697, 1.064137, 1}},
    {Ease::InOutBack, {0, -0.09968184, 0.5, 1.099682, 1}},
    {Ease::InBounce, {0, 0.02734375, 0.234375, 0.5273438, 1}},
    {Ease::OutBounce, {0, 0.4726562, 0.765625, 0.9726562, 1}},
    {Ease::InOutBounce, {0, 0.1171875, 0.5, 0.8828125, 1}},
};

TEST(Ease, EveryCurveMatchesItsClosedFormAtQuarterSteps) {
    for (const EaseCase& c : kEaseCases) {
        for (int step = 0; step <= 4; ++step) {
            // Quarter steps are exact in binary floating point, so t adds no rounding error. The
            // step is also the index into expected: step 3 gives t = 0.75 and the fourth value.
            const float t = static_cast<float>(step) * 0.25f;
            EXPECT_NEAR(engine::evaluateEase(c.ease, t), c.expected[static_cast<std::size_t>(step)], 2e-6f)
                << "ease " << static_cast<int>(c.ease) << " at t = " << t;
        }
    }
}

TEST(Ease, ProgressOutsideTheUnitRangeIsClamped) {
    // Back curves run far out of range when extrapolated, so a missing clamp would show: with the
    // usual overshoot of 1.70158, OutBack at -0.5 would be about -4.29.
    EXPECT_FLOAT_EQ(engine::evaluateEase(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(engine::evaluateEase(Ease::InBack, 1.5f), 1.0f);
}

// The terms come to 1 - 0.5 + 0.75 = 1.25. The table has about 1.0877 for the default overshoot,
// so an ignored parameter would fail here.
TEST(Ease, OvershootWidensTheBackCurve) {
    // 1 + (s + 1)(t − 1)³ + s(t − 1)² at t = 0.5 with s = 3.
    EXPECT_NEAR(engine::evaluateEase(Ease::OutBack, 0.5f, {.overshoot = 3.0f}), 1.25f, 1e-6f);
}

TEST(Ease, DefaultIsOutQuad) {
    engine::EaseCurve curve;
    // Only OutQuad has 0.75 at the halfway point in the table, so one sample tells it from the
    // other curves there.
    EXPECT_FLOAT_EQ(curve(0.5f), 0.75f);
}

} // namespace
