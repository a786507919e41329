/*
 * Lets a finished animation switch off a bool parameter of the animator on the same object; the
 * method is registered by name and is told which parameter to clear.
 */
#include "Quirn/Cameras/AnimationEventController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Quirn::Common {

void AnimationEventController::describe(engine::Fields<AnimationEventController>& f) {
    f.method("AnimationCompleteEvent", &AnimationEventController::AnimationCompleteEvent);
}

void AnimationEventController::onCreate() { _animator = gameObject().getComponent<engine::Animator>(); }

void AnimationEventController::AnimationCompleteEvent(std::string animationParameter) {
    // Without an animator the call only logs a warning, naming the object and the parameter.
    if (!_animator) {
        engine::log::warn("AnimationEventController '{}' has no animator to clear '{}' on", gameObject().name(),
                          animationParameter);
        return;
    }
    _animator->setBool(animationParameter, false);
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::AnimationEventController, "AnimationEventController");
