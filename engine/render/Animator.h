#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimatorController.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Plays keyframed transform clips through a small state machine driven by parameters. Clip events
// call handlers registered by name, raise `eventRaised`, and go to the content hook when one is set.
class Animator final : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    // Content calls a method by name on the animated object (set once by the content module).
    using ContentMethodCall = std::function<bool(GameObject& target, const AnimationEvent& event)>;
    static void setContentMethodCall(ContentMethodCall call);

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    // Jumps to a state now, without a fade.
    void play(std::string_view stateName, float normalizedTime = 0.0f);

    void onEventCall(std::string function, std::function<void(const AnimationEvent&)> handler);
    Event<const AnimationEvent&> eventRaised;

    const std::string& currentStateName() const;
    float normalizedTime() const;
    bool isInTransition() const { return fadeDuration_ > 0 && fadeElapsed_ < fadeDuration_; }

    // Advances playback (the render system calls it once a frame with scaled time).
    void advance(float deltaTime);

    std::string typeName() const override { return "Animator"; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct Playback {
        const AnimatorState* state = nullptr;
        float time = 0;
    };

    void ensureStarted();
    float* parameter(std::string_view name, AnimatorParameterType type);
    const float* parameter(std::string_view name) const;
    bool conditionsHold(const AnimatorTransition& transition) const;
    void consumeTriggers(const AnimatorTransition& transition);
    void checkTransitions();
    void startState(const AnimatorState& state, float duration);
    void fireEvents(const Playback& playback, float from, float to);
    void applyPose();
    Transform* trackTarget(const std::string& path);

    std::map<std::string, float, std::less<>> values_;
    std::map<std::string, AnimatorParameterType, std::less<>> types_;
    const AnimatorController* started_ = nullptr;
    Playback current_;
    Playback previous_;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    std::map<std::string, std::function<void(const AnimationEvent&)>> handlers_;
    std::map<std::string, Ref<Transform>> targets_;
};
void describeType(Fields<Animator>& fields); // in RenderRegistration.cpp

} // namespace engine
