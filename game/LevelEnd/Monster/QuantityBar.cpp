/*
 * Builds a bar from three unlit boxes and a text, then keeps its fill, its number and, if asked,
 * its size on screen up to date. onCreate makes the pieces and keeps references to the fill and
 * the text; SetQuantity stores a value and Show redraws both from it. Separately, onLateUpdate
 * refits the bar to the main camera by changing the root's scale and switching the renderers,
 * which leaves the quantity alone.
 */
#include "LevelEnd/Monster/QuantityBar.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh3D.h"

#include <algorithm>
#include <cmath>

namespace {

engine::GameObject& addBox(engine::Transform& parent, const char* name, glm::vec3 center, glm::vec3 size,
                           engine::Color color) {
    engine::GameObject& box = engine::GameObject::create(name);
    box.transform().setParent(&parent, false);
    box.transform().setLocalPosition(center);
    box.transform().setLocalScale(size);
    box.setLayer(parent.gameObject().layer());
    box.addComponent<engine::MeshFilter>(engine::makeBox());
    auto material = engine::Material::create(color, engine::ShaderKind::Unlit);
    material->fog = false;
    box.addComponent<engine::MeshRenderer>(material);
    return box;
}

} // namespace

void QuantityBar::describe(engine::Fields<QuantityBar>& f) {
    f.field("maxQuantity", &QuantityBar::maxQuantity);
    f.field("size", &QuantityBar::size);
    f.field("fillColor", &QuantityBar::fillColor);
    f.field("emptyColor", &QuantityBar::emptyColor);
    f.field("frameColor", &QuantityBar::frameColor);
    f.field("labelColor", &QuantityBar::labelColor);
    f.field("label", &QuantityBar::label);
    f.field("suffix", &QuantityBar::suffix);
    f.field("showNumber", &QuantityBar::showNumber);
    f.field("screenHeight", &QuantityBar::screenHeight);
    f.field("clearTop", &QuantityBar::clearTop);
    f.method("SetQuantity", &QuantityBar::SetQuantity);
}

// Build has to come first, since Show writes through the references it sets. The bar starts full.
void QuantityBar::onCreate() {
    quantity_ = maxQuantity;
    Build();
    Show();
}

void QuantityBar::Build() {
    engine::Transform& root = transform();
    const float border = size.y * 0.18f;
    // Slightly nearer the camera (−z) front to back: frame, empty track, fill, text.
    addBox(root, "Frame", {0, 0, 0.06f}, {size.x + 2 * border, size.y + 2 * border, 0.05f}, frameColor);
    addBox(root, "Track", {0, 0, 0.0f}, {size.x, size.y, 0.05f}, emptyColor);
    fill_ = addBox(root, "Fill", {0, 0, -0.06f}, {size.x, size.y, 0.05f}, fillColor).transform();
    engine::GameObject& label = engine::GameObject::create("Label");
    label.transform().setParent(&root, false);
    label.transform().setLocalPosition({0, 0, -0.15f});
    label.setLayer(gameObject().layer());
    auto& text = label.addComponent<engine::TextMesh3D>();
    text.fontSize = size.y * 10.0f;
    text.color = labelColor;
    text_ = text;
}

void QuantityBar::onLateUpdate() {
    if (screenHeight > 0 || clearTop > 0) FitToView();
}

void QuantityBar::FitToView() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::vec3 at = transform().position();
    const engine::Transform& eye = camera->transform();
    // Depth along the view axis, not straight-line distance, because the height in view grows with
    // it.
    const float depth = glm::dot(at - eye.position(), eye.forward());
    if (depth <= 0) {
        SetDrawn(false);
        return;
    }
    // Must match the border in Build: 1 + 2 * 0.18 = 1.36.
    const float frameHeight = size.y * 1.36f; // the frame's border on either side
    if (screenHeight > 0) {
        // At depth 100 with a 60 degree field of view, about 115.5 units are in view; a
        // screenHeight of 0.05 and a frame 1.224 high then give a scale of about 4.72.
        const float viewHeight = camera->orthographic ? 2 * camera->orthographicSize
                                                      : 2 * depth * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        transform().setLocalScale(glm::vec3(screenHeight * viewHeight / frameHeight));
    }
    // Reads the scale just set, so the test fits the new size. Viewport height is 1 at the top: a
    // clearTop of 0.1 hides the bar once its top edge reaches 0.9.
    const float top = camera->worldToViewportPoint(at + transform().up() * (frameHeight * 0.5f * transform().lossyScale().y)).y;
    SetDrawn(clearTop <= 0 || top < 1.0f - clearTop);
}

// Switches the renderers, not the object, so onLateUpdate keeps running and can show the bar
// again.
void QuantityBar::SetDrawn(bool drawn) {
    if (drawn == shown_) return;
    shown_ = drawn;
    for (engine::Renderer* renderer : gameObject().getComponentsInChildren<engine::Renderer>(true)) renderer->setEnabled(drawn);
}

void QuantityBar::SetQuantity(float quantity) {
    quantity_ = quantity;
    Show();
}

const std::string& QuantityBar::LabelText() const {
    // A reference is returned, so the empty case needs a string that outlives the call.
    static const std::string none;
    return text_ ? text_->text : none;
}

void QuantityBar::Show() {
    const float fraction = maxQuantity > 0 ? std::clamp(quantity_ / maxQuantity, 0.0f, 1.0f) : 0.0f;
    if (fill_) {
        // Anchored at the left end: the fill shrinks towards it.
        fill_->setLocalScale({std::max(size.x * fraction, 1e-4f), size.y, 0.05f});
        // At 75 of 100 and width 9 the fill is 6.75 wide and centred at -1.125, which keeps its
        // left end at -4.5.
        fill_->setLocalPosition({-size.x * 0.5f * (1.0f - fraction), 0, -0.06f});
        fill_->gameObject().setActive(fraction > 0);
    }
    if (text_) {
        // Rounded up, so 0.2 still reads 1 and 0 appears only when nothing is left.
        const int shown = static_cast<int>(std::ceil(std::clamp(quantity_, 0.0f, maxQuantity)));
        std::string text = label;
        if (showNumber && !text.empty()) text += ' ';
        if (showNumber) text += std::to_string(shown) + suffix;
        text_->setText(text);
    }
}

ENGINE_COMPONENT(QuantityBar, "QuantityBar");
