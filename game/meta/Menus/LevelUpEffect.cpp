/*
 * Shows one model at a time as a child of this object. Each Show destroys the previous model
 * first, then places the new one at the local origin with the given rotation.
 */
#include "meta/Menus/LevelUpEffect.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"

ENGINE_COMPONENT(LevelUpEffect, "LevelUpEffect");

void LevelUpEffect::describe(engine::Fields<LevelUpEffect>& f) { f.field("UILayer", &LevelUpEffect::UILayer); }

void LevelUpEffect::Show(const std::shared_ptr<engine::Template>& model, const glm::vec3& eulerAngles) {
    if (_model) engine::destroy(*_model);
    _model = nullptr;
    // A null model just clears what was shown.
    if (!model) return;
    engine::GameObject& shown = engine::instantiate(model, &transform());
    shown.transform().setLocalPosition(glm::vec3(0.0f));
    shown.transform().setEulerAngles(eulerAngles);
    shown.setLayer(kModelLayer);
    shown.setActive(true);
    _model = shown;
    PutOnLayer(gameObject(), UILayer);
}

// Sets the object, then recurses through its children, so the whole subtree gets the layer.
void LevelUpEffect::PutOnLayer(engine::GameObject& object, int layer) {
    object.setLayer(layer);
    for (engine::Transform* child : object.transform().children()) PutOnLayer(child->gameObject(), layer);
}
