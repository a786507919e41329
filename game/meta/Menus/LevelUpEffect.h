#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

#include <memory>

namespace engine {
class Template;
}

// Shows a 3D model inside the user interface: the model is made a child of this object and put,
// with everything under this object, on the layer the UI camera draws.
class LevelUpEffect : public engine::Component {
public:
    static constexpr int kModelLayer = 5;

    int UILayer = 5;

    // Replaces the model shown; `eulerAngles` is its world rotation.
    void Show(const std::shared_ptr<engine::Template>& model, const glm::vec3& eulerAngles);
    engine::GameObject* Model() const { return _model.get(); }

    static void describe(engine::Fields<LevelUpEffect>& f);

private:
    static void PutOnLayer(engine::GameObject& object, int layer);

    engine::Ref<engine::GameObject> _model;
};
