#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

#include <string>

namespace Quirn::Common {

// Named emotion bursts; an unknown name plays the happy one.
class EmojiManager : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> derp;
    engine::Ref<engine::ParticleSystem> cool;
    engine::Ref<engine::ParticleSystem> disappointed;
    engine::Ref<engine::ParticleSystem> happy;

    void PlayEmoji(const std::string& emoji);

    static void describe(engine::Fields<EmojiManager>& f);
};

} // namespace Quirn::Common
