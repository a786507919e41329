#pragma once
#include "engine/render/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0; // bools and triggers: non-zero is set
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from; // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f; // normalised time of the source state
    float duration = 0.0f; // cross-fade, seconds
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
};

// The state machine an Animator runs; shareable between animators.
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState; // empty: the first state
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* findState(std::string_view name) const;
};

} // namespace engine
