/*
 * Plays the states of an animator controller on a transform and its descendants. Each advance call
 * looks for a transition, moves the playback time on, fires the clip events that were passed, and
 * then writes the pose, blended with the previous state during a fade. Parameters of all types are
 * kept as floats by name, with their declared types alongside; setters write them and transition
 * conditions read them. Setup happens lazily and is repeated when another controller is assigned.
 */
#include "engine/render/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/render/ActiveList.h"

#include <cmath>

namespace engine {

namespace {

Animator::ContentMethodCall& contentMethodCall() {
    static Animator::ContentMethodCall call;
    return call;
}

// Events fire when their time is greater than the step's start. Starting just below zero lets an
// event at time 0 fire; starting at exactly 0 would skip it.
constexpr float kBeforeStart = -1e-6f;

} // namespace

void Animator::setContentMethodCall(ContentMethodCall call) { contentMethodCall() = std::move(call); }

void Animator::onEnable() { ActiveList<Animator>::add(*this); }

void Animator::onDisable() { ActiveList<Animator>::remove(*this); }

void Animator::ensureStarted() {
    // Comparing the pointer makes this cheap to call often, while a newly assigned controller
    // resets the parameters, state and fade.
    if (!controller || started_ == controller.get()) return;
    started_ = controller.get();
    values_.clear();
    types_.clear();
    for (const AnimatorParameter& p : controller->parameters) {
        values_[p.name] = p.defaultValue;
        types_[p.name] = p.type;
    }
    const AnimatorState* first = controller->findState(controller->defaultState);
    // Falls back to the first state if the default is not found; with no states at all it stays
    // null and advance does nothing.
    if (!first && !controller->states.empty()) first = &controller->states.front();
    current_ = {first, kBeforeStart};
    previous_ = {};
    fadeDuration_ = fadeElapsed_ = 0;
}

float* Animator::parameter(std::string_view name, AnimatorParameterType type) {
    ensureStarted();
    const auto found = values_.find(name);
    if (found == values_.end()) {
        log::warn("Animator on '{}': parameter '{}' does not exist", gameObject().name(), name);
        return nullptr;
    }
    const AnimatorParameterType actual = types_.find(name)->second;
    // A trigger may also be set through setBool, but setTrigger does not accept a bool.
    const bool compatible = actual == type || (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
    if (!compatible) {
        log::warn("Animator on '{}': parameter '{}' has another type", gameObject().name(), name);
        return nullptr;
    }
    return &found->second;
}

// Lookup for getters and conditions: no warning, no type check and no setup. Before the first
// setter, play or advance call it finds nothing, and the getters return false or 0.
const float* Animator::parameter(std::string_view name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? nullptr : &found->second;
}

void Animator::setBool(std::string_view name, bool value) {
    if (float* p = parameter(name, AnimatorParameterType::Bool)) *p = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
    const float* p = parameter(name);
    return p && *p != 0.0f;
}
void Animator::setFloat(std::string_view name, float value) {
    if (float* p = parameter(name, AnimatorParameterType::Float)) *p = value;
}
float Animator::getFloat(std::string_view name) const {
    const float* p = parameter(name);
    return p ? *p : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
    // Stored as a float, so whole numbers are exact up to 16777216.
    if (float* p = parameter(name, AnimatorParameterType::Int)) *p = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) const {
    const float* p = parameter(name);
    return p ? static_cast<int>(*p) : 0;
}
void Animator::setTrigger(std::string_view name) {
    if (float* p = parameter(name, AnimatorParameterType::Trigger)) *p = 1.0f;
}
void Animator::resetTrigger(std::string_view name) {
    if (float* p = parameter(name, AnimatorParameterType::Trigger)) *p = 0.0f;
}

void Animator::play(std::string_view stateName, float normalizedTime) {
    ensureStarted();
    const AnimatorState* state = controller ? controller->findState(stateName) : nullptr;
    if (!state) {
        log::warn("Animator on '{}': no state '{}'", gameObject().name(), stateName);
        return;
    }
    const float length = state->clip ? state->clip->length : 0.0f;
    // A normalized time of 0.5 in a 2 second clip starts at 1.0, and 0 starts just before zero so
    // that opening events fire. The state is cut to directly, dropping any running fade.
    current_ = {state, normalizedTime * length + (normalizedTime == 0 ? kBeforeStart : 0.0f)};
    previous_ = {};
    fadeDuration_ = fadeElapsed_ = 0;
}

void Animator::onEventCall(std::string function, std::function<void(const AnimationEvent&)> handler) {
    handlers_[std::move(function)] = std::move(handler);
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_.state ? current_.state->name : none;
}

float Animator::normalizedTime() const {
    if (!current_.state || !current_.state->clip || current_.state->clip->length <= 0) return 0.0f;
    // Not wrapped for looping clips: two and a half passes give 2.5, so an exit time above 1 waits
    // for later passes.
    return std::max(0.0f, current_.time) / current_.state->clip->length;
}

bool Animator::conditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const float* value = parameter(c.parameter);
        // An unknown parameter fails the transition, even for IfNot. An empty condition list
        // holds.
        if (!value) return false;
        bool holds = false;
        switch (c.mode) {
        case ConditionMode::If: holds = *value != 0.0f; break;
        case ConditionMode::IfNot: holds = *value == 0.0f; break;
        case ConditionMode::Greater: holds = *value > c.threshold; break;
        case ConditionMode::Less: holds = *value < c.threshold; break;
        case ConditionMode::Equals: holds = *value == c.threshold; break;
        case ConditionMode::NotEqual: holds = *value != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::consumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions) {
        const auto type = types_.find(c.parameter);
        if (type != types_.end() && type->second == AnimatorParameterType::Trigger) values_[c.parameter] = 0.0f;
    }
}

void Animator::checkTransitions() {
    if (!controller || !current_.state) return;
    // The first transition that qualifies wins, so their order in the controller is their
    // priority.
    for (const AnimatorTransition& transition : controller->transitions) {
        const bool fromHere = transition.from.empty() || transition.from == current_.state->name;
        if (!fromHere) continue;
        // Without this, a transition from any state would keep restarting its own target while its
        // conditions hold.
        if (transition.from.empty() && transition.to == current_.state->name) continue;
        if (transition.hasExitTime && normalizedTime() < transition.exitTime) continue;
        // With neither a condition nor an exit time it would be taken at once, so it is ignored.
        if (transition.conditions.empty() && !transition.hasExitTime) continue;
        if (!conditionsHold(transition)) continue;
        // Looked up before the triggers are consumed, so a missing target does not use them up.
        const AnimatorState* target = controller->findState(transition.to);
        if (!target) continue;
        consumeTriggers(transition);
        startState(*target, transition.duration);
        return;
    }
}

void Animator::startState(const AnimatorState& state, float duration) {
    // If a fade is already running, its older state is dropped and the blend starts from the
    // current one.
    previous_ = current_;
    current_ = {&state, kBeforeStart};
    fadeDuration_ = std::max(0.0f, duration);
    fadeElapsed_ = 0;
}

void Animator::fireEvents(const Playback& playback, float from, float to) {
    // Covers times after from, up to and including to, so consecutive steps neither miss nor
    // repeat an event at their boundary. A zero or backward step fires nothing.
    if (!playback.state || !playback.state->clip || to <= from) return;
    const AnimationClip& clip = *playback.state->clip;
    if (clip.events.empty() || clip.length <= 0) return;
    const Ref<Animator> self(this);
    // Any of the three calls may destroy this animator; each checks before it runs.
    const auto fire = [&](const AnimationEvent& event) {
        if (const auto handler = handlers_.find(event.function); handler != handlers_.end()) {
            // Copied because the handler may replace its own entry or destroy the animator while
            // it runs.
            const auto call = handler->second;
            guardedCall("animation event " + event.function, [&] { call(event); });
        }
        if (self) eventRaised.raise(event);
        if (self && contentMethodCall())
            guardedCall("animation event " + event.function, [&] { contentMethodCall()(gameObject(), event); });
    };
    if (!clip.loop) {
        for (const AnimationEvent& event : clip.events)
            if (event.time > from && event.time <= to && event.time <= clip.length && self) fire(event);
        return;
    }
    // A looping clip fires its events once per pass.
    const float firstPass = std::floor(std::max(from, 0.0f) / clip.length);
    for (float pass = firstPass; pass * clip.length <= to; pass += 1.0f) {
        for (const AnimationEvent& event : clip.events) {
            const float at = pass * clip.length + event.time;
            if (at > from && at <= to && self) fire(event);
        }
    }
}

Transform* Animator::trackTarget(const std::string& path) {
    if (path.empty()) return &transform();
    // A found target stays cached for as long as it exists. A failed search leaves the entry empty
    // and is repeated next time, so a child added later is picked up.
    auto& ref = targets_[path];
    if (ref) return ref.get();
    Transform* at = &transform();
    std::size_t start = 0;
    while (at && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        // Goes down one name at a time: "Arm/Hand" looks for "Arm", then for "Hand" under it.
        at = at->find(std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    ref.reset(at);
    return at;
}

namespace {

float clipTime(const AnimationClip& clip, float time) {
    const float t = std::max(0.0f, time);
    if (clip.length <= 0) return 0.0f;
    // At time 2.5 a clip of length 1 is sampled at 0.5 if it loops, and at its end if not.
    return clip.loop ? std::fmod(t, clip.length) : std::min(t, clip.length);
}

} // namespace

void Animator::applyPose() {
    if (!current_.state || !current_.state->clip) return;
    const AnimationClip& clip = *current_.state->clip;
    // Share of the new state: 0.1 into a fade of 0.4 gives 0.25, so three quarters still come from
    // the old pose.
    const float weight = isInTransition() ? fadeElapsed_ / fadeDuration_ : 1.0f;
    const AnimationClip* fromClip = previous_.state && previous_.state->clip && weight < 1.0f ? previous_.state->clip.get() : nullptr;
    const float now = clipTime(clip, current_.time);
    // Follows the new clip's tracks, so a transform animated by the old clip alone keeps its last
    // pose.
    for (const TransformTrack& track : clip.tracks) {
        Transform* target = trackTarget(track.path);
        if (!target) continue;
        const TransformTrack* fromTrack = nullptr;
        if (fromClip)
            for (const TransformTrack& each : fromClip->tracks)
                if (each.path == track.path) fromTrack = &each;
        const float then = fromClip ? clipTime(*fromClip, previous_.time) : 0.0f;
        if (!track.position.empty()) {
            glm::vec3 p = track.position.evaluate(now);
            if (fromTrack && !fromTrack->position.empty()) p = glm::mix(fromTrack->position.evaluate(then), p, weight);
            target->setLocalPosition(p);
        }
        if (!track.eulerRotation.empty()) {
            glm::quat q = math::euler(track.eulerRotation.evaluate(now));
            // Blended as quaternions, because mixing 350 and 10 degrees as plain numbers would
            // pass through 180.
            if (fromTrack && !fromTrack->eulerRotation.empty())
                q = math::slerp(math::euler(fromTrack->eulerRotation.evaluate(then)), q, weight);
            target->setLocalRotation(q);
        }
        if (!track.scale.empty()) {
            glm::vec3 s = track.scale.evaluate(now);
            if (fromTrack && !fromTrack->scale.empty()) s = glm::mix(fromTrack->scale.evaluate(then), s, weight);
            target->setLocalScale(s);
        }
    }
}

void Animator::advance(float deltaTime) {
    ensureStarted();
    if (!current_.state) return;
    const Ref<Animator> self(this);
    // Comes before time moves, so a state entered here already gets this step.
    checkTransitions();
    const float step = deltaTime * speed;
    const auto stepPlayback = [&](Playback& playback) {
        const float from = playback.time;
        playback.time += step * (playback.state ? playback.state->speed : 1.0f);
        fireEvents(playback, from, playback.time);
    };
    stepPlayback(current_);
    // A handler may have destroyed the animator, so no member may be touched before this test.
    if (!self) return;
    if (isInTransition()) {
        // Uses the scaled step, so the animator's speed shortens or stretches fades too.
        fadeElapsed_ += step;
        // The outgoing state keeps moving for the blend but fires no events.
        if (previous_.state) previous_.time += step * previous_.state->speed;
        if (!isInTransition()) previous_ = {};
    }
    applyPose();
}

} // namespace engine
