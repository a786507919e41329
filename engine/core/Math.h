#pragma once
// Vector and rotation helpers with the conventions the game is written against:
// y up, z forward, x right; angles in degrees; Euler angles applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color fromHex(unsigned rgb, float alpha = 1.0f);

    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    glm::vec4 toVec4() const { return {r, g, b, a}; }
    static Color lerp(const Color& a, const Color& b, float t);
    friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr float kEpsilon = 1e-5f;
inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// NaN reads as 0: a broken amount must not reach vertices or colours.
inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float inverseLerp(float a, float b, float value);
float moveTowards(float current, float target, float maxDelta);
float repeat(float t, float length);
float pingPong(float t, float length);
float deltaAngle(float current, float target);
int ceilToInt(float v);
int floorToInt(float v);
int roundToInt(float v); // halves go to the even neighbour

// |b−a| < max(1e-6·max(|a|,|b|), 8·smallest float)
bool approximately(float a, float b);

// glm::normalize of a rotation, step for step (the same bits), always inlined: transforms normalise on
// every world refresh, and the compiler stopped inlining glm's own copy in this module's unity batch.
[[gnu::always_inline]] inline glm::quat normalized(const glm::quat& q) {
    const float dot = (q.w * q.w + q.x * q.x) + (q.y * q.y + q.z * q.z);
    const float length = std::sqrt(dot);
    if (length <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float oneOverLength = 1.0f / length;
    return glm::quat(q.w * oneOverLength, q.x * oneOverLength, q.y * oneOverLength, q.z * oneOverLength);
}

// Zero when the length is at or below 1e-5, so callers never divide by a vanishing length.
glm::vec3 normalizeSafe(const glm::vec3& v);
glm::vec2 normalizeSafe(const glm::vec2& v);
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
glm::vec3 clampMagnitude(const glm::vec3& v, float maxLength);
glm::vec3 scale(const glm::vec3& a, const glm::vec3& b);
float distance(const glm::vec3& a, const glm::vec3& b);
float angle(const glm::vec3& from, const glm::vec3& to);

glm::quat euler(const glm::vec3& degrees);
glm::quat euler(float x, float y, float z);
// Angles in [0, 360).
glm::vec3 eulerAngles(const glm::quat& q);
glm::quat angleAxis(float degrees, const glm::vec3& axis);
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);
float angle(const glm::quat& a, const glm::quat& b);
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat slerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
// Normalised linear blend (takes the short way).
glm::quat lerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat identity();

glm::mat4 trs(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
glm::vec3 transformPoint(const glm::mat4& m, const glm::vec3& p);
glm::vec3 transformDirection(const glm::mat4& m, const glm::vec3& d);

} // namespace math
} // namespace engine
