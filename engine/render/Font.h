#pragma once
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A TrueType font baked into one RGBA atlas (white, coverage in alpha) for Latin-1 and a few symbols.
// Metrics are in atlas pixels; layout scales them to the wanted size.
class Font {
public:
    struct Glyph {
        glm::vec2 offsetMin{0.0f}; // quad corners relative to the pen on the baseline, y up
        glm::vec2 offsetMax{0.0f};
        glm::vec4 uv{0.0f};        // min (x, y), max (z, w)
        float advance = 0;
    };

    // Nothing (logged) when the file is missing or not a font.
    static std::shared_ptr<Font> load(const std::string& path, float bakePixelHeight = 64.0f);
    // DejaVu Sans from the system fonts, loaded once; null when it is not installed.
    static std::shared_ptr<Font> defaultFont();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Glyph* glyph(char32_t codepoint) const;
    float kerning(char32_t left, char32_t right) const;
    float bakeSize() const { return bakeSize_; } // pixels per em as baked
    float ascent() const { return ascent_; }
    float descent() const { return descent_; } // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }

private:
    struct Face;
    Font() = default;

    std::unique_ptr<Face> face_;
    std::vector<unsigned char> fileData_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::shared_ptr<Texture> atlas_;
    float bakeSize_ = 64;
    float scale_ = 1;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

} // namespace engine
