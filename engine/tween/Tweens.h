#pragma once
// The tween functions game code calls: `tween::move(transform, {0, 2, 0}, 0.5f).ease(Ease::OutBack)`.
// Every tween starts on the current world's tween system (see TweenSystem for its timing) with the
// default ease (out-quad); transform tweens end silently once their transform is destroyed.
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Transform;

namespace detail {
template <class Getter> using ValueOf = std::remove_cvref_t<std::invoke_result_t<Getter&>>;
Tween valueTween(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween valueTween(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 to,
                 float duration);
Tween valueTween(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to,
                 float duration);
Tween valueTween(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
                 float duration);
Tween valueTween(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
} // namespace detail

namespace tween {

// ---- Transforms ---------------------------------------------------------------------------------
// Single-axis moves leave the other axes to whoever else moves them (several tweens may share one
// transform, one per axis).
Tween move(Transform& transform, const glm::vec3& to, float duration);
Tween moveX(Transform& transform, float to, float duration);
Tween moveY(Transform& transform, float to, float duration);
Tween moveZ(Transform& transform, float to, float duration);
Tween localMove(Transform& transform, const glm::vec3& to, float duration);
Tween localMoveX(Transform& transform, float to, float duration);
Tween localMoveY(Transform& transform, float to, float duration);
Tween localMoveZ(Transform& transform, float to, float duration);

// Euler angles in degrees. Relative rotations add to the start angles.
Tween rotate(Transform& transform, const glm::vec3& to, float duration, RotateMode mode = RotateMode::Shortest);
Tween localRotate(Transform& transform, const glm::vec3& to, float duration,
                  RotateMode mode = RotateMode::Shortest);

Tween scale(Transform& transform, const glm::vec3& to, float duration);
Tween scale(Transform& transform, float to, float duration);
Tween scaleX(Transform& transform, float to, float duration);
Tween scaleY(Transform& transform, float to, float duration);
Tween scaleZ(Transform& transform, float to, float duration);

// Out by `strength` and back, swinging `vibrato` times a second with ever smaller swings;
// elasticity (0..1) is how far the swings back pass the start. Always ends on the start value.
Tween punchScale(Transform& transform, const glm::vec3& strength, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
Tween punchPosition(Transform& transform, const glm::vec3& strength, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween punchRotation(Transform& transform, const glm::vec3& strengthDegrees, float duration, int vibrato = 10,
                    float elasticity = 1.0f);

// Random swings of the local position within ±strength per axis, `vibrato` a second; randomness in
// degrees (0..180) turns each swing away from straight back. Starts and ends on the start position.
Tween shakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween shakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween shakeRotation(Transform& transform, float duration, const glm::vec3& strengthDegrees, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);

// Straight segments from the start position through the waypoints, at a steady speed.
Tween path(Transform& transform, std::vector<glm::vec3> waypoints, float duration);
Tween localPath(Transform& transform, std::vector<glm::vec3> waypoints, float duration);

// ---- Values through a getter and a setter ---------------------------------------------------------
// No target is known: give one with `.target(owner)` when the setter reaches into an object.

// The value type (float, glm::vec2/3/4 or Color) is the getter's.
template <class Getter, class Setter>
Tween to(Getter&& getter, Setter&& setter, const std::type_identity_t<detail::ValueOf<Getter>>& end,
         float duration) {
    using T = detail::ValueOf<Getter>;
    return detail::valueTween(std::function<T()>(std::forward<Getter>(getter)),
                              std::function<void(T)>(std::forward<Setter>(setter)), end, duration);
}

Sequence sequence();

// ---- Control ------------------------------------------------------------------------------------
// These act on the current world's tweens and return how many they touched (nested tweens are
// reached through their sequence).
void kill(const Tween& tween, bool complete = false);
int killAll(bool complete = false);
int killById(int id, bool complete = false);
int completeById(int id);
// Back to their start values and paused (tweens with the id that have not started yet keep waiting).
int rewindById(int id);
int restartById(int id);
int pauseById(int id);
int playById(int id);
// Tweens whose target is this object, or a component of it when it is a game object.
int killTweensOf(const Object& target, bool complete = false);
bool isTweening(const Object& target);
int runningCount();

// For routines: `co_await tween::waitForCompletion(handle);` resumes the frame after it ended.
detail::WaitUntil waitForCompletion(const Tween& tween);

} // namespace tween
} // namespace engine
