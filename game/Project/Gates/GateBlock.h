#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"

#include <vector>

namespace Quirn::Common {
class SFXManager;
}

// A wall of bricks in front of a gate: each shot knocks one brick away, and the gate reacts to
// nothing until the last one is gone. Every child with a mesh renderer is a brick.
class GateBlock : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> dust;
    engine::Ref<engine::Slider> healthBar;
    bool isComplete = false;
    std::vector<engine::Ref<engine::GameObject>> blocks;
    int blockCountCache = 0;
    int blockIndex = 0;

    void PunchBlock();

    static void describe(engine::Fields<GateBlock>& f);

protected:
    void onStart() override;

private:
    void KnockAway(engine::GameObject& brick);
    void ShowHealth();

    engine::Ref<Quirn::Common::SFXManager> _sfxManager;
};
