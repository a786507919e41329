#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

namespace Quirn::Common {

// A one-shot effect: each time it is enabled it waits for its longest particle lifetime and then
// switches itself off (so a pool can hand it out again) or, with `destroy`, removes itself.
class FeedbackObject : public engine::Component {
public:
    bool destroy = false;
    std::vector<engine::Ref<engine::ParticleSystem>> feedbacks;

    float MaxLifeTime() const { return _maxLifeTime; }

    static void describe(engine::Fields<FeedbackObject>& f);

protected:
    void onCreate() override;
    void onEnable() override;

private:
    engine::Routine DisableAfterLifetime();

    float _maxLifeTime = 0.0f;
};

} // namespace Quirn::Common
