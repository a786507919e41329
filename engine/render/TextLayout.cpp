/*
 * Lays out styled text inside a box and turns the result into mesh quads. layoutText parses the
 * markup, breaks the characters into lines, aligns them and yields one quad per visible glyph,
 * still without motion. appendTextQuads then applies growth, bounce and fading for a given time,
 * so one layout can serve many frames with different elapsed values. Coordinates have y up, and
 * `scale` converts the font's baked size to the wanted one throughout.
 */
#include "engine/render/TextLayout.h"

#include <cmath>

namespace engine {

namespace {

// A half-open range of characters: `end` is the first one not on the line.
struct Line {
    std::size_t first = 0; // index into the styled characters
    std::size_t end = 0;
    float width = 0;
};

float advanceOf(const Font& font, const std::vector<StyledChar>& chars, std::size_t i, float scale) {
    const Font::Glyph* glyph = font.glyph(chars[i].codepoint);
    // A character without a glyph takes no width of its own. Kerning needs the next character,
    // hence the bounds check.
    float advance = glyph ? glyph->advance : 0;
    if (i + 1 < chars.size()) advance += font.kerning(chars[i].codepoint, chars[i + 1].codepoint);
    return advance * scale;
}

float widthOf(const Font& font, const std::vector<StyledChar>& chars, std::size_t first, std::size_t end, float scale) {
    float width = 0;
    for (std::size_t i = first; i < end; ++i) width += advanceOf(font, chars, i, scale);
    return width;
}

// Hard breaks at '\n'; soft breaks at the last space that keeps the line within `maxWidth`.
std::vector<Line> breakLines(const Font& font, const std::vector<StyledChar>& chars, float scale, float maxWidth) {
    std::vector<Line> lines;
    Line line;
    float width = 0;
    std::size_t lastSpace = std::string::npos;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].codepoint == U'\n') {
            line.end = i;
            lines.push_back(line);
            // The newline belongs to neither line, so "a\n" gives two lines, the second one empty.
            line = Line{i + 1, i + 1, 0};
            width = 0;
            lastSpace = std::string::npos;
            continue;
        }
        const float advance = advanceOf(font, chars, i, scale);
        // A maxWidth of 0 turns wrapping off. Requiring i > line.first puts at least one character
        // on each wrapped line, so a box narrower than a letter cannot produce endless empty
        // lines.
        if (maxWidth > 0 && width + advance > maxWidth && i > line.first) {
            // With letters and spaces 10 wide and a limit of 40, "ab cd" overflows at 'd': the
            // line ends at the space (index 2), the next starts at 'c' (index 3), and the space is
            // dropped. Without a space the break falls right before the current character.
            const std::size_t breakAt = lastSpace != std::string::npos ? lastSpace : i;
            line.end = breakAt;
            lines.push_back(line);
            const std::size_t next = lastSpace != std::string::npos ? breakAt + 1 : breakAt;
            line = Line{next, next, 0};
            lastSpace = std::string::npos;
            // Characters between the break and i have already been passed, so their width is
            // measured again for the new line; in the example that is 10 for 'c'.
            width = widthOf(font, chars, next, i, scale);
        }
        if (chars[i].codepoint == U' ') lastSpace = i;
        width += advance;
    }
    line.end = chars.size();
    // The last line is pushed even when empty, so there is at least one line and `lines.size() -
    // 1` in layoutText cannot wrap around.
    lines.push_back(line);
    for (Line& each : lines) {
        std::size_t end = each.end;
        while (end > each.first && chars[end - 1].codepoint == U' ') --end; // trailing spaces do not count
        // The width leaves trailing spaces out so that centred and right-aligned lines look even,
        // though `end` still covers them.
        each.width = widthOf(font, chars, each.first, end, scale);
    }
    return lines;
}

// Alignment values are read as row * 3 + column: 5 is column 2 (right) and row 1 (middle).
int column(TextAlignment a) { return static_cast<int>(a) % 3; }
int row(TextAlignment a) { return static_cast<int>(a) / 3; }

} // namespace

TextLayoutResult layoutText(const Font& font, std::string_view text, const TextStyle& style, glm::vec2 boxMin,
                            glm::vec2 boxMax) {
    TextLayoutResult result;
    const std::vector<StyledChar> chars = parseRichText(text, style.richText);
    const float scale = style.fontSize / font.bakeSize();
    const float boxWidth = boxMax.x - boxMin.x;
    const std::vector<Line> lines = breakLines(font, chars, scale, style.wrap ? boxWidth : 0.0f);
    const float lineHeight = font.lineHeight() * scale * style.lineSpacing;
    const float ascent = font.ascent() * scale;
    const float descent = -font.descent() * scale;
    // Line spacing applies only between baselines: ascent 8, descent 2 and line height 12 with
    // three lines give 10 + 24 = 34.
    const float blockHeight = ascent + descent + lineHeight * static_cast<float>(lines.size() - 1);

    // `top` is the upper edge of the text block. Nothing is clipped, so a block taller than the
    // box runs past its edges.
    float top = boxMax.y;
    if (row(style.alignment) == 1) top = (boxMin.y + boxMax.y) * 0.5f + blockHeight * 0.5f;
    else if (row(style.alignment) == 2) top = boxMin.y + blockHeight;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float penX = boxMin.x;
        if (column(style.alignment) == 1) penX = (boxMin.x + boxMax.x) * 0.5f - line.width * 0.5f;
        else if (column(style.alignment) == 2) penX = boxMax.x - line.width;
        const float baseline = top - ascent - lineHeight * static_cast<float>(l);
        for (std::size_t i = line.first; i < line.end; ++i) {
            const StyledChar& c = chars[i];
            const Font::Glyph* glyph = font.glyph(c.codepoint);
            // Spaces and glyphs without an area get no quad, but the pen still advances below and
            // their indexInEffect is used up, leaving a gap in the numbering.
            if (glyph && glyph->offsetMax.x > glyph->offsetMin.x && c.codepoint != U' ') {
                GlyphQuad quad;
                quad.min = glm::vec2(penX, baseline) + glyph->offsetMin * scale;
                quad.max = glm::vec2(penX, baseline) + glyph->offsetMax * scale;
                quad.uv = glyph->uv;
                quad.color = c.color.value_or(style.color);
                // A colour tag replaces the style's colour but not its fade: tag alpha 0.5 with
                // style alpha 0.5 gives 0.25.
                if (c.color) quad.color.a *= style.color.a;
                quad.bounce = c.bounce;
                quad.grow = c.grow;
                quad.indexInEffect = c.indexInEffect;
                result.quads.push_back(quad);
            }
            penX += advanceOf(font, chars, i, scale);
        }
        result.size.x = std::max(result.size.x, line.width);
    }
    result.size.y = blockHeight;
    result.lineCount = static_cast<int>(lines.size());
    return result;
}

// Adds to whatever the mesh holds and does not call markChanged; SpriteRenderer does that itself
// after its quad. Corners must come as bottom-left, top-left, top-right, bottom-right to match the
// texture coordinates and the winding.
void appendQuad(Mesh& mesh, const glm::vec3 corners[4], const glm::vec4& uv, const Color& color) {
    // Taken before the vertices are pushed, so the indices point at this quad's own four.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
    for (int k = 0; k < 4; ++k) {
        mesh.vertices.push_back(corners[k]);
        mesh.uv.push_back(uvs[k]);
        mesh.colors.push_back(color);
        mesh.normals.push_back({0, 0, -1});
    }
    // Clockwise seen from −z (the side a camera looking along +z sees).
    for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + index);
}

namespace {

// Growing runs scale around their own middle so the letters keep their spacing.
std::vector<glm::vec2> growCenters(const TextLayoutResult& layout) {
    // Entries for quads that do not grow stay zero and are not read.
    std::vector<glm::vec2> centers(layout.quads.size(), glm::vec2(0.0f));
    std::size_t i = 0;
    while (i < layout.quads.size()) {
        if (!layout.quads[i].grow) {
            ++i;
            continue;
        }
        std::size_t end = i;
        glm::vec2 lo = layout.quads[i].min, hi = layout.quads[i].max;
        // The run ends where quads stop overlapping vertically, which is how a wrapped line shows
        // up here. A growing run over two lines thus gets one centre per line.
        while (end < layout.quads.size() && layout.quads[end].grow && layout.quads[end].min.y < hi.y &&
               layout.quads[end].max.y > lo.y) {
            lo = glm::min(lo, layout.quads[end].min);
            hi = glm::max(hi, layout.quads[end].max);
            ++end;
        }
        for (std::size_t k = i; k < end; ++k) centers[k] = (lo + hi) * 0.5f;
        i = end;
    }
    return centers;
}

} // namespace

void appendTextQuads(Mesh& mesh, const TextLayoutResult& layout, float fontSize, float elapsed, float alpha,
                     const TextAnimation& animation) {
    const std::vector<glm::vec2> centers = growCenters(layout);
    // Growth stops at growTo once growSeconds have passed: from 1 to 1.5 over 2 seconds, it is
    // 1.25 after 1 second. A duration of zero or less goes straight to growTo and avoids the
    // division.
    const float growth = math::lerpUnclamped(
        animation.growFrom, animation.growTo,
        animation.growSeconds > 0 ? math::clamp01(elapsed / animation.growSeconds) : 1.0f);
    for (std::size_t i = 0; i < layout.quads.size(); ++i) {
        const GlyphQuad& quad = layout.quads[i];
        glm::vec2 min = quad.min, max = quad.max;
        if (quad.grow) {
            // With the run's centre at x = 50 and growth 1.5, an edge at 40 moves to 35, so gaps
            // widen along with the letters.
            min = centers[i] + (min - centers[i]) * growth;
            max = centers[i] + (max - centers[i]) * growth;
        }
        if (quad.bounce) {
            // Each index lags the one before by bouncePhase, which sends a wave through the run.
            // The absolute sine keeps letters from dipping below their resting place, and adding
            // the lift after growth leaves its height unscaled.
            const float phase =
                elapsed * animation.bounceSpeed - static_cast<float>(quad.indexInEffect) * animation.bouncePhase;
            const float lift = std::abs(std::sin(phase)) * animation.bounceHeight * fontSize;
            min.y += lift;
            max.y += lift;
        }
        const glm::vec3 corners[4] = {{min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}, {max.x, min.y, 0}};
        appendQuad(mesh, corners, quad.uv, quad.color.withAlpha(quad.color.a * alpha));
    }
}

// Looks at quads, not tags, so an effect wrapped around nothing but spaces does not count.
bool textHasAnimation(const TextLayoutResult& layout) {
    for (const GlyphQuad& quad : layout.quads)
        if (quad.bounce || quad.grow) return true;
    return false;
}

} // namespace engine
