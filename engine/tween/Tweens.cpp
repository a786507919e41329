/*
 * Builds the ready-made tweens and the calls that act on many tweens at once. Each factory wraps
 * its target in a core, and install sets the duration and target, registers the core with the
 * current world's TweenSystem and returns a handle. The group calls go through forEachMatching,
 * which pairs a test with an action over the running tweens. Both halves share just that system,
 * so a tween is found by id or target as soon as it is made.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/OffsetTweener.h"
#include "engine/tween/PathTweener.h"
#include "engine/tween/RotationTweener.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTweener.h"

#include <algorithm>

namespace engine {
namespace {

// Needs a current world. A negative duration becomes 0. The core is shared by the system and,
// weakly, by the handle, so dropping the handle does not stop the tween.
Tween install(std::shared_ptr<detail::TweenCore> core, float duration, const Object* target) {
    core->options.duration = std::max(0.0f, duration);
    // Without a target the core has no life token to check, and killTweensOf cannot find the tween
    // until the handle's target call sets one.
    if (target) core->setTarget(*target);
    TweenSystem::of(World::current()).add(core);
    return Tween(core);
}

template <class T>
Tween installValue(std::function<T()> getter, std::function<void(T)> setter, T to, float duration,
                   const Object* target = nullptr) {
    return install(std::make_shared<detail::ValueTweener<T>>(std::move(getter), std::move(setter), to), duration,
                   target);
}

// Names the property as a value, so one vector tween and one axis tween serve position, local
// position and scale.
enum class Channel { Position, LocalPosition, LocalScale };

glm::vec3 read(const Transform& transform, Channel channel) {
    switch (channel) {
    case Channel::Position: return transform.position();
    case Channel::LocalPosition: return transform.localPosition();
    case Channel::LocalScale: return transform.localScale();
    }
    // Reached only by a value outside the enumerators; it gives the function a result on that
    // path.
    return {};
}

void write(Transform& transform, Channel channel, const glm::vec3& value) {
    switch (channel) {
    case Channel::Position: transform.setPosition(value); break;
    case Channel::LocalPosition: transform.setLocalPosition(value); break;
    case Channel::LocalScale: transform.setLocalScale(value); break;
    }
}

Tween vectorTween(Transform& transform, Channel channel, const glm::vec3& to, float duration) {
    // The lambdas hold a plain pointer that does not keep the transform alive. Passing the
    // transform as target as well is what lets the core notice its destruction and end the tween.
    Transform* target = &transform;
    // The type is spelled out because T cannot be deduced from a lambda passed for a std::function
    // parameter.
    return installValue<glm::vec3>([target, channel] { return read(*target, channel); },
                                   [target, channel](glm::vec3 value) { write(*target, channel, value); }, to,
                                   duration, &transform);
}

// Reads and writes one axis only, so tweens on the other axes of the same transform are untouched.
Tween axisTween(Transform& transform, Channel channel, int axis, float to, float duration) {
    Transform* target = &transform;
    return installValue<float>([target, channel, axis] { return read(*target, channel)[axis]; },
                               [target, channel, axis](float value) {
                                   // Read afresh at each write. A vector captured once would put
                                   // the other two axes back to old values and undo, for example,
                                   // a moveY running beside a moveX.
                                   glm::vec3 current = read(*target, channel);
                                   current[axis] = value;
                                   write(*target, channel, current);
                               },
                               to, duration, &transform);
}

// Shared by punches and shakes, which differ in how their keys are made and in the two flags. The
// keys are complete before the tween is installed.
Tween offsetTween(Transform& transform, detail::OffsetChannel channel, std::vector<glm::vec3> keys, float duration,
                  bool smooth, bool snapping) {
    return install(std::make_shared<detail::OffsetTweener>(transform, channel, std::move(keys), smooth, snapping),
                   duration, &transform);
}

// Looks the system up without installing one, so a group call in a world that has had no tweens
// leaves it as it was.
TweenSystem* currentSystem() { return World::hasCurrent() ? World::current().system<TweenSystem>() : nullptr; }

// The count is of tweens that matched, whether or not the action changed them. The action may kill
// tweens, since the list is not compacted here, and one ended by an earlier action's callback is
// skipped and not counted. Nested steps are not visited, so an id or target set on one finds
// nothing.
template <class Pick, class Act> int forEachMatching(Pick pick, Act act) {
    TweenSystem* system = currentSystem();
    if (!system) return 0;
    int count = 0;
    system->forEachActive([&](detail::TweenCore& core) {
        if (!pick(core)) return;
        act(core);
        ++count;
    });
    return count;
}

// hasId is needed because a tween with no id still stores 0 and would match a search for 0. The id
// is captured by value, as the lambda outlives this call.
auto withId(int id) {
    return [id](const detail::TweenCore& core) { return core.options.hasId && core.options.id == id; };
}

} // namespace

namespace detail {

// No target is set, so whatever the getter and setter refer to must outlive the tween, unless the
// caller names its owner with the handle's target call.
Tween valueTween(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    // T is deduced here, as both arguments already are std::function objects.
    return installValue(std::move(getter), std::move(setter), to, duration);
}

Tween valueTween(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 to,
                 float duration) {
    return installValue(std::move(getter), std::move(setter), to, duration);
}

Tween valueTween(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to,
                 float duration) {
    return installValue(std::move(getter), std::move(setter), to, duration);
}

Tween valueTween(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
                 float duration) {
    return installValue(std::move(getter), std::move(setter), to, duration);
}

// Runs as a four-component vector tween: the getter's colour is converted on the way in and the
// result rebuilt on the way out, so the caller's functions deal only in Color.
Tween valueTween(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return installValue<glm::vec4>([getter = std::move(getter)] { return getter().toVec4(); },
                                   [setter = std::move(setter)](glm::vec4 value) {
                                       setter(Color{value.r, value.g, value.b, value.a});
                                   },
                                   to.toVec4(), duration);
}

} // namespace detail

namespace tween {

// Writes all three axes on each render, so running it beside moveX on the same transform makes the
// two compete for x, and the one added later writes last.
Tween move(Transform& transform, const glm::vec3& to, float duration) {
    return vectorTween(transform, Channel::Position, to, duration);
}
// The number after the channel is the index into the vector: 0 for x, 1 for y, 2 for z, here and
// in the other axis tweens.
Tween moveX(Transform& transform, float to, float duration) {
    return axisTween(transform, Channel::Position, 0, to, duration);
}
Tween moveY(Transform& transform, float to, float duration) {
    return axisTween(transform, Channel::Position, 1, to, duration);
}
Tween moveZ(Transform& transform, float to, float duration) {
    return axisTween(transform, Channel::Position, 2, to, duration);
}
Tween localMove(Transform& transform, const glm::vec3& to, float duration) {
    return vectorTween(transform, Channel::LocalPosition, to, duration);
}
Tween localMoveX(Transform& transform, float to, float duration) {
    return axisTween(transform, Channel::LocalPosition, 0, to, duration);
}
Tween localMoveY(Transform& transform, float to, float duration) {
    return axisTween(transform, Channel::LocalPosition, 1, to, duration);
}
Tween localMoveZ(Transform& transform, float to, float duration) {
    return axisTween(transform, Channel::LocalPosition, 2, to, duration);
}

// Differs from localRotate only in the flag given to RotationTweener, false here and true there.
// The end rotation is passed on unconverted together with the mode.
Tween rotate(Transform& transform, const glm::vec3& to, float duration, RotateMode mode) {
    return install(std::make_shared<detail::RotationTweener>(transform, false, to, mode), duration, &transform);
}
Tween localRotate(Transform& transform, const glm::vec3& to, float duration, RotateMode mode) {
    return install(std::make_shared<detail::RotationTweener>(transform, true, to, mode), duration, &transform);
}

Tween scale(Transform& transform, const glm::vec3& to, float duration) {
    return vectorTween(transform, Channel::LocalScale, to, duration);
}
// Uses the number for all three axes: 2 means an end scale of (2, 2, 2), which is not twice the
// current scale unless that is 1.
Tween scale(Transform& transform, float to, float duration) { return scale(transform, glm::vec3(to), duration); }
Tween scaleX(Transform& transform, float to, float duration) {
    return axisTween(transform, Channel::LocalScale, 0, to, duration);
}
Tween scaleY(Transform& transform, float to, float duration) {
    return axisTween(transform, Channel::LocalScale, 1, to, duration);
}
Tween scaleZ(Transform& transform, float to, float duration) {
    return axisTween(transform, Channel::LocalScale, 2, to, duration);
}

// The duration is used twice, to lay out the keys and as the length of the tween. The keys are
// fixed at this call, so later changes to the options do not rebuild them. The flags turn
// smoothing on and snapping off.
Tween punchScale(Transform& transform, const glm::vec3& strength, float duration, int vibrato, float elasticity) {
    return offsetTween(transform, detail::OffsetChannel::LocalScale,
                       detail::punchKeys(strength, duration, vibrato, elasticity), duration, true, false);
}
Tween punchPosition(Transform& transform, const glm::vec3& strength, float duration, int vibrato,
                    float elasticity) {
    return offsetTween(transform, detail::OffsetChannel::LocalPosition,
                       detail::punchKeys(strength, duration, vibrato, elasticity), duration, true, false);
}
Tween punchRotation(Transform& transform, const glm::vec3& strengthDegrees, float duration, int vibrato,
                    float elasticity) {
    return offsetTween(transform, detail::OffsetChannel::LocalRotation,
                       detail::punchKeys(strengthDegrees, duration, vibrato, elasticity), duration, true, false);
}

// The keys are built at the call, not when the tween starts, so the global random generator is
// used then even if a delay follows. Unlike a punch, it is installed without smoothing.
Tween shakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    return offsetTween(transform, detail::OffsetChannel::LocalPosition,
                       detail::shakeKeys(strength, duration, vibrato, randomness, fadeOut, Random::global()),
                       duration, false, snapping);
}
Tween shakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    // One strength serves the three axes: 0.5 becomes (0.5, 0.5, 0.5).
    return shakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}
Tween shakeRotation(Transform& transform, float duration, const glm::vec3& strengthDegrees, int vibrato,
                    float randomness, bool fadeOut) {
    return offsetTween(transform, detail::OffsetChannel::LocalRotation,
                       detail::shakeKeys(strengthDegrees, duration, vibrato, randomness, fadeOut, Random::global()),
                       duration, false, false);
}

// The points are taken by value and moved on, so the caller's own vector is not tied to the tween.
Tween path(Transform& transform, std::vector<glm::vec3> waypoints, float duration) {
    return install(std::make_shared<detail::PathTweener>(transform, false, std::move(waypoints)), duration,
                   &transform);
}
Tween localPath(Transform& transform, std::vector<glm::vec3> waypoints, float duration) {
    return install(std::make_shared<detail::PathTweener>(transform, true, std::move(waypoints)), duration,
                   &transform);
}

// Skips install, as there is no duration or target to set here. add stamps the current frame, so a
// sequence made during a frame is not ticked in it and the caller can still fill it.
Sequence sequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    TweenSystem::of(World::current()).add(core);
    return Sequence(core);
}

void kill(const Tween& tween, bool complete) { tween.kill(complete); }

// Paused and still delayed tweens are included, but not those that callbacks create during the
// pass. With complete set, a tween restarted by its own completion callback is counted and yet
// lives on.
int killAll(bool complete) {
    return forEachMatching([](const detail::TweenCore&) { return true; },
                           [complete](detail::TweenCore& core) { core.kill(complete); });
}

int killById(int id, bool complete) {
    return forEachMatching(withId(id), [complete](detail::TweenCore& core) { core.kill(complete); });
}

// Has the same effect as killById with complete set, since the core's kill hands that case to
// complete. An endless tween stops at the end of its current loop.
int completeById(int id) {
    return forEachMatching(withId(id), [](detail::TweenCore& core) { core.complete(); });
}

// A match that has not started is counted though it is left waiting. One with no handle left is
// killed after going back to its start values.
int rewindById(int id) {
    return forEachMatching(withId(id), [](detail::TweenCore& core) { core.rewind(); });
}

// Ended tweens are not visited, so this reaches only those still running, paused or waiting out a
// delay.
int restartById(int id) {
    return forEachMatching(withId(id), [](detail::TweenCore& core) { core.restart(); });
}

// The core's pause does not test for nesting, but the visit has already left nested tweens out.
// Tweens paused before are counted again.
int pauseById(int id) {
    return forEachMatching(withId(id), [](detail::TweenCore& core) { core.pause(); });
}

int playById(int id) {
    return forEachMatching(withId(id), [](detail::TweenCore& core) { core.play(); });
}

// A game object matches tweens on itself and on its components; a component matches only its own.
// Capturing by reference is fine because the test is used up before the call returns.
int killTweensOf(const Object& target, bool complete) {
    return forEachMatching([&target](const detail::TweenCore& core) { return core.targets(target); },
                           [complete](detail::TweenCore& core) { core.kill(complete); });
}

// The action is empty, as only the count matters. A paused or delayed tween makes this true as
// well.
bool isTweening(const Object& target) {
    return forEachMatching([&target](const detail::TweenCore& core) { return core.targets(target); },
                           [](detail::TweenCore&) {}) > 0;
}

int runningCount() {
    TweenSystem* system = currentSystem();
    return system ? static_cast<int>(system->activeCount()) : 0;
}

detail::WaitUntil waitForCompletion(const Tween& tween) {
    // Both tests are needed. A killed tween is no longer active but may not be complete, while a
    // finished step of a running sequence is complete but still active. The handle is copied into
    // the condition, which also counts as a handle left when rewind decides whether to release the
    // tween. An empty handle ends the wait at the first check.
    return wait::until([tween] { return !tween.isActive() || tween.isComplete(); });
}

} // namespace tween
} // namespace engine
