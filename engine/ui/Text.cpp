/*
 * Turns a string into glyph quads and appends them to a canvas mesh. layout() keeps its last
 * result beside the inputs it compares, and lays out again when one of them differs. populateMesh
 * then animates, tints and transforms the kept quads on each call.
 */
#include "engine/ui/Text.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const std::shared_ptr<Texture>& Text::mainTexture() const {
    const std::shared_ptr<Font>& used = font ? font : Font::defaultFont();
    return used ? used->atlas() : Texture::white();
}

const TextLayoutResult& Text::layout() {
    const std::shared_ptr<Font> used = font ? font : Font::defaultFont();
    const RectTransform::Rect& r = rectTransform().rect();
    // Must come before laidOutText_ is overwritten below, or a new string would not restart the
    // animation clock. A restart request alone moves the clock and still reuses the layout.
    if (text != laidOutText_ || restartRequested_) textSetAt_ = world().clock().time;
    restartRequested_ = false;
    if (text == laidOutText_ && fontSize == laidOutSize_ && alignment == laidOutAlignment_ && wrap == laidOutWrap_ &&
        lineSpacing == laidOutSpacing_ && r.size == laidOutRect_ && r.min == laidOutOrigin_ && used.get() == laidOutFont_)
        return layout_;
    laidOutText_ = text;
    laidOutSize_ = fontSize;
    laidOutAlignment_ = alignment;
    laidOutWrap_ = wrap;
    laidOutSpacing_ = lineSpacing;
    laidOutRect_ = r.size;
    laidOutOrigin_ = r.min;
    laidOutFont_ = used.get();
    layout_ = {};
    // Without a font the empty result is kept as well, and the null recorded above lets later
    // calls return early.
    if (!used) return layout_;
    TextStyle style;
    style.fontSize = fontSize;
    style.alignment = alignment;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    style.richText = richText;
    style.color = Color::white(); // the graphic's colour is applied per frame
    layout_ = layoutText(*used, text, style, r.min, r.max());
    return layout_;
}

glm::vec2 Text::preferredSize() { return layout().size; }

void Text::populateMesh(Mesh& mesh, const glm::mat4& toWorld, Color inherited) {
    const TextLayoutResult& laidOut = layout();
    if (laidOut.quads.empty()) return;
    scratch_.clear();
    const auto elapsed = static_cast<float>(world().clock().time - textSetAt_);
    appendTextQuads(scratch_, laidOut, fontSize, elapsed, 1.0f);
    const Color c = finalColor(inherited);
    // Tints the scratch copy, so the kept layout stays white.
    for (Color& each : scratch_.colors) each = {each.r * c.r, each.g * c.g, each.b * c.b, each.a * c.a};
    mesh.append(scratch_, toWorld);
}

} // namespace engine
