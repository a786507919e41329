/*
 * Provides stateless helpers for colours, scalars, vectors, quaternions and matrices on top of
 * glm. Angles enter and leave in degrees and become radians only at the trigonometric calls.
 * Several helpers return a fixed fallback, such as zero or the identity, where a zero range or
 * length would lead to a division by zero. Quaternion blends first bring both ends to the same
 * sign, so that they turn the short way.
 */
#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Color Color::fromHex(unsigned rgb, float alpha) {
    // 0xFF8000 gives red 255/255 = 1, green 128/255 = about 0.502 and blue 0. Bits above the
    // lowest 24 are ignored.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

Color Color::lerp(const Color& a, const Color& b, float t) {
    t = math::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

float inverseLerp(float a, float b, float value) {
    // Avoids dividing by zero. A descending range works too: from 10 to 0, the value 2.5 gives
    // -7.5 / -10 = 0.75.
    if (a == b) return 0.0f;
    return clamp01((value - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    // Lands exactly on the target instead of overshooting: from 9 towards 10 with a step of 3 the
    // result is 10.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Rounding down makes negative input wrap upwards: -30 with length 360 becomes -30 + 360 = 330.
// The clamp absorbs rounding error at the ends; length must be positive.
float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

float pingPong(float t, float length) {
    // One full cycle is there and back, hence twice the length. For t = 5 and length 3: 5 stays 5
    // within 6, then 3 - |5 - 3| = 1.
    t = repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}

float deltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    float delta = repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

int ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }
int floorToInt(float v) { return static_cast<int>(std::floor(v)); }
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

bool approximately(float a, float b) {
    // The tolerance grows with the values, and its tiny floor lets two zeros pass the strict
    // comparison. Near zero it is tight: 0 and 1e-7 count as different.
    const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::abs(b - a) < tolerance;
}

glm::vec3 normalizeSafe(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > kEpsilon ? v / length : glm::vec3(0.0f);
}

glm::vec2 normalizeSafe(const glm::vec2& v) {
    const float length = glm::length(v);
    return length > kEpsilon ? v / length : glm::vec2(0.0f);
}

glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * clamp01(t); }

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 delta = target - current;
    const float length = glm::length(delta);
    // The zero test comes first because a negative maxDistance, which moves away from the target,
    // would otherwise divide by zero here.
    if (length == 0.0f || (maxDistance >= 0 && length <= maxDistance)) return target;
    return current + delta / length * maxDistance;
}

glm::vec3 clampMagnitude(const glm::vec3& v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

glm::vec3 scale(const glm::vec3& a, const glm::vec3& b) { return a * b; }

float distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

float angle(const glm::vec3& from, const glm::vec3& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRadToDeg;
}

glm::quat euler(const glm::vec3& degrees) {
    const glm::quat qx = glm::angleAxis(degrees.x * kDegToRad, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(degrees.y * kDegToRad, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(degrees.z * kDegToRad, glm::vec3(0, 0, 1));
    // Applied to a vector, this turns about z first, then x, then y. eulerAngles() reads its
    // matrix on the same assumption, so the two must change together.
    return qy * qx * qz;
}

glm::quat euler(float x, float y, float z) { return euler(glm::vec3(x, y, z)); }

namespace {
float wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle such as -1e-6 rounds to 360 after the addition; it is reported as 0.
    if (wrapped >= 360.0f - 1e-4f && wrapped < 360.0f + 1e-4f) wrapped = 0.0f;
    return wrapped;
}
} // namespace

glm::vec3 eulerAngles(const glm::quat& input) {
    const glm::quat q = glm::normalize(input);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Here y and z turn about the same axis, so only their combination can be recovered:
        // euler(90, 30, 10) reads back as about (90, 20, 0), the same rotation.
        z = 0.0f;
    }
    return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(degrees * kDegToRad, normalizeSafe(axis));
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 z = normalizeSafe(forward);
    if (z == glm::vec3(0.0f)) return identity();
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < kEpsilon) {
        // Looking along the up vector: pick any perpendicular right.
        x = glm::cross(std::abs(z.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    // Up is only a hint: the real up axis is rebuilt from the other two, so the three are
    // perpendicular even when the given one is tilted.
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 a = normalizeSafe(from);
    const glm::vec3 b = normalizeSafe(to);
    const float cosine = glm::dot(a, b);
    if (cosine >= 1.0f - 1e-6f) return identity();
    if (cosine <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any perpendicular axis.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        // The first choice vanishes when the direction lies along x; y is then certain to be
        // perpendicular.
        if (glm::length(axis) < kEpsilon) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(3.14159265358979323846f, glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(a, b);
    // This is twice the cosine of half the angle, so no trigonometric call is needed. At 90
    // degrees s is about 1.414 and w about 0.707. It nears zero for opposite directions, which is
    // why they are handled above.
    const float s = std::sqrt((1.0f + cosine) * 2.0f);
    return glm::normalize(glm::quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

float angle(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, so the sign is dropped.
    const float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(dot) * kRadToDeg;
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float total = angle(from, to);
    // angle() reports differences below roughly 0.16 degrees as zero, so the last small step snaps
    // to the target and nothing is divided by zero.
    if (total == 0.0f) return to;
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / total));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

glm::quat slerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    const glm::quat target = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, target, t));
}

glm::quat lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = clamp01(t);
    const glm::quat target = glm::dot(a, b) < 0 ? -b : b;
    // Blends the components and normalises, so unlike slerp() the turning speed is not constant
    // over t.
    return glm::normalize(glm::quat(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t,
                                    a.y + (target.y - a.y) * t, a.z + (target.z - a.z) * t));
}

glm::quat identity() { return glm::quat(1, 0, 0, 0); }

glm::mat4 trs(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns makes scale act first, then rotation, then translation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

glm::vec3 transformPoint(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// The zero drops the translation, but scale in the matrix still applies, so a unit direction may
// come out with another length.
glm::vec3 transformDirection(const glm::mat4& m, const glm::vec3& d) { return glm::vec3(m * glm::vec4(d, 0.0f)); }

} // namespace math
} // namespace engine
