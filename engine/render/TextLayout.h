#pragma once
#include "engine/content/EnumNames.h"
#include "engine/render/Font.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/RichText.h"

#include <vector>

namespace engine {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
ENGINE_ENUM(TextAlignment,
            {{"UpperLeft", TextAlignment::UpperLeft}, {"UpperCenter", TextAlignment::UpperCenter},
             {"UpperRight", TextAlignment::UpperRight}, {"MiddleLeft", TextAlignment::MiddleLeft},
             {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
             {"LowerLeft", TextAlignment::LowerLeft}, {"LowerCenter", TextAlignment::LowerCenter},
             {"LowerRight", TextAlignment::LowerRight}});

struct TextStyle {
    float fontSize = 36;       // em height in output units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = false;         // break lines at spaces to fit the box width
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool richText = true;
    Color color = Color::white();
};

struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec4 uv{0.0f};
    Color color;
    bool bounce = false;
    bool grow = false;
    int indexInEffect = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0.0f}; // width of the widest line, height of all lines
    int lineCount = 0;
};

// Lays text out in a box (min, max corners, y up): alignment is relative to the box, wrapping uses its
// width. A zero-sized box aligns around a point.
TextLayoutResult layoutText(const Font& font, std::string_view text, const TextStyle& style, glm::vec2 boxMin,
                            glm::vec2 boxMax);

// Timing of the animation tags.
struct TextAnimation {
    float bounceHeight = 0.25f; // of the font size
    float bounceSpeed = 8.0f;   // radians per second
    float bouncePhase = 0.45f;  // radians between neighbouring letters
    float growFrom = 1.0f;
    float growTo = 1.35f;
    float growSeconds = 0.6f;
};

// Appends the quads as two triangles each (clockwise, facing −z) at z = 0, with the tags animated at
// `elapsed` seconds since the text was set. `alpha` multiplies every colour.
void appendTextQuads(Mesh& mesh, const TextLayoutResult& layout, float fontSize, float elapsed, float alpha,
                     const TextAnimation& animation = {});

// Shared quad writer for UI and sprites: corners bottom-left, top-left, top-right, bottom-right.
void appendQuad(Mesh& mesh, const glm::vec3 corners[4], const glm::vec4& uv, const Color& color);

bool textHasAnimation(const TextLayoutResult& layout);

} // namespace engine
