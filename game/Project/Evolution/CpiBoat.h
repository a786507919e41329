#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

#include <memory>

// A boat model that can dissolve: its renderers draw with one material of its own, whose
// "_DissolveValue" (0 solid, 0.5 half gone) the dissolve swap tweens. Voxel models share their
// material with everything of the same look, so the model takes a copy before it dissolves.
class CpiBoat : public engine::Component {
public:
    static constexpr float kHalfDissolved = 0.5f;

    // Made from the model's own material the first time it is needed, when not given.
    std::shared_ptr<engine::Material> dissolveMaterial;

    float Dissolve();
    void SetDissolve(float value);

    static void describe(engine::Fields<CpiBoat>& f);

private:
    engine::Material* Material();
};
