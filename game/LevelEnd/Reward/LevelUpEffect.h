#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

#include <memory>

namespace engine {
class Template;
}

// Shows one 3D model inside the user interface, on the UI layer, replacing the one shown before.
class LevelUpEffect : public engine::Component {
public:
    int UILayer = 5;

    static void describe(engine::Fields<LevelUpEffect>& f);

    void Show(const std::shared_ptr<engine::Template>& model, const glm::vec3& eulerAngles);
    engine::GameObject* Model() const { return _model.get(); }

private:
    engine::Ref<engine::GameObject> _model;
};
