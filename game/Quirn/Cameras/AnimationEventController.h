#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/render/Animator.h"

#include <string>

namespace Quirn::Common {

// Called from animation events at the end of a clip: clears the named bool of the animator beside it.
class AnimationEventController : public engine::Component {
public:
    void AnimationCompleteEvent(std::string animationParameter);

    static void describe(engine::Fields<AnimationEventController>& f);

    std::string typeName() const override { return "AnimationEventController"; }

protected:
    void onCreate() override;

private:
    engine::Ref<engine::Animator> _animator;
};

} // namespace Quirn::Common
