/*
 * Turns a string into a world-space mesh of glyph quads and hands it to the renderer. Work happens
 * in two layers: the text layout is redone only when a compared input changes, while the quads are
 * also regenerated when the clock moves and the layout has animated tags. The size query, mesh
 * access, frame preparation and draw collection go through the same rebuild check, so a second
 * call at the same clock time with unchanged inputs does no work.
 */
#include "engine/render/TextMesh3D.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kWorldUnitsPerFontUnit = 0.1f;
}

void TextMesh3D::rebuildIfNeeded() {
    const std::shared_ptr<Font> used = font ? font : Font::defaultFont();
    const double now = world().clock().time;
    // Must run before builtText_ is overwritten below, since that comparison detects new text. A
    // restart moves the time origin without forcing a new layout.
    if (text != builtText_ || restartRequested_) textSetAt_ = now;
    restartRequested_ = false;
    const bool styleChanged = text != builtText_ || fontSize != builtSize_ || !(color == builtColor_) ||
                              alignment != builtAlignment_ || boxSize != builtBox_ || used.get() != builtFont_;
    if (!styleChanged && !(animated_ && now != builtAt_)) return;

    if (styleChanged) {
        builtText_ = text;
        builtSize_ = fontSize;
        builtColor_ = color;
        builtAlignment_ = alignment;
        builtBox_ = boxSize;
        builtFont_ = used.get();
        layout_ = {};
        if (used) {
            TextStyle style;
            style.fontSize = fontSize * kWorldUnitsPerFontUnit;
            style.alignment = alignment;
            style.richText = richText;
            // Only a box with a positive width wraps; a zero width leaves lines unbroken.
            style.wrap = boxSize.x > 0;
            style.color = color;
            // The box is centred on the pivot: a boxSize of 8 by 4 runs from (-4, -2) to (4, 2).
            layout_ = layoutText(*used, text, style, -boxSize * 0.5f, boxSize * 0.5f);
        }
        animated_ = textHasAnimation(layout_);
        if (!material_) {
            material_ = Material::transparent(Color::white(), ShaderKind::Unlit);
            material_->doubleSided = true;
        }
        material_->texture = used ? used->atlas() : nullptr;
    }
    builtAt_ = now;
    mesh_.clear();
    // The font size must carry the same scale as the layout, because bounce height is a fraction
    // of it.
    appendTextQuads(mesh_, layout_, fontSize * kWorldUnitsPerFontUnit, static_cast<float>(now - textSetAt_), 1.0f);
    mesh_.markChanged();
}

glm::vec2 TextMesh3D::renderedSize() {
    rebuildIfNeeded();
    return layout_.size;
}

const Mesh& TextMesh3D::mesh() {
    rebuildIfNeeded();
    return mesh_;
}

void TextMesh3D::collectDraws(const Camera&, std::vector<DrawItem>& out) {
    rebuildIfNeeded();
    if (mesh_.indices.empty() || color.a <= 0.0f) return;
    out.push_back(itemFor(mesh_, *material_));
}

// Being const, this cannot rebuild, so it reports the mesh as last built.
Bounds TextMesh3D::worldBounds() const { return transformBounds(mesh_.bounds(), transform().localToWorldMatrix()); }

} // namespace engine
