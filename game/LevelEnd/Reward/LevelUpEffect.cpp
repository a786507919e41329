#include "LevelEnd/Reward/LevelUpEffect.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(LevelUpEffect, "LevelUpEffect");

void LevelUpEffect::describe(engine::Fields<LevelUpEffect>& f) { f.field("UILayer", &LevelUpEffect::UILayer, engine::Range{0, 31}); }

void LevelUpEffect::Show(const std::shared_ptr<engine::Template>& model, const glm::vec3& eulerAngles) {
    // Gone at once: the new model must not share the frame (or the layer pass) with the old one.
    if (_model) engine::destroyImmediate(*_model);
    if (!model) {
        engine::log::warn("LevelUpEffect '{}': no model to show", gameObject().name());
        return;
    }
    engine::GameObject& shown = engine::instantiate(model, &transform());
    shown.transform().setLocalPosition(glm::vec3(0.0f));
    shown.transform().setEulerAngles(eulerAngles);
    shown.setLayerRecursively(5);
    shown.setActive(true);
    _model = shown;
    gameObject().setLayerRecursively(UILayer);
}
