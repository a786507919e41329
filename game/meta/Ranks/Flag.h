#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

namespace engine {
class Material;
}

// The flag on the boat's mast, in the colour of the rank held. Every boat model carries one; a model
// put on the boat mid-level shows the held rank at once.
class Flag : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> meshRenderer;

    void SetFlag(const std::shared_ptr<engine::Material>& material);

    static void describe(engine::Fields<Flag>& f);

protected:
    void onStart() override;
};
