#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

namespace Quirn::Common {

// A group of particle systems started and stopped together.
class QuirnFeedback : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;

    void Play();
    void Stop();

    static void describe(engine::Fields<QuirnFeedback>& f);
};

} // namespace Quirn::Common
