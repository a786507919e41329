/*
 * Bakes a TrueType file into one atlas texture and a table of glyph quads, then answers layout
 * queries from them. Loading reads the file, scales the vertical metrics, packs the character
 * ranges and stores their coverage as alpha. The file bytes stay in the font because stb_truetype
 * keeps a pointer to them and reads them again for kerning.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <fstream>
#include <iterator>

namespace engine {

struct Font::Face {
    stbtt_fontinfo info;
};

namespace {

constexpr int kAtlasSize = 1024;

struct CodepointRange {
    int first;
    int count;
};
// Basic Latin and Latin-1, general punctuation (dashes, quotes, bullet, ellipsis), arrows, the euro sign,
// infinity, stars and the pointing hand of the start prompt.
constexpr CodepointRange kRanges[] = {{32, 95}, {160, 96}, {0x2010, 0x30}, {0x2190, 4}, {0x20AC, 1}, {0x221E, 1}, {0x2605, 2}, {0x261D, 1}};

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Deleting the unique_ptr needs the complete Face, which only this source has, so the destructor
// cannot be defaulted in the header.
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path, float bakePixelHeight) {
    std::shared_ptr<Font> font(new Font());
    font->fileData_ = readFile(path);
    font->face_ = std::make_unique<Face>();
    const unsigned char* data = font->fileData_.data();
    // The empty check must come first, because the offset lookup already reads the font header.
    if (font->fileData_.empty() || !stbtt_InitFont(&font->face_->info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        log::error("Cannot load font {}", path);
        return nullptr;
    }
    font->bakeSize_ = bakePixelHeight;
    // Scales by em size, as STBTT_POINT_SIZE does for the packing below, so metrics, kerning and
    // glyphs agree. At 2048 units per em and 64 pixels the scale is 0.03125, and an ascent of 1900
    // becomes about 59.4.
    font->scale_ = stbtt_ScaleForMappingEmToPixels(&font->face_->info, bakePixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font->face_->info, &ascent, &descent, &lineGap);
    font->ascent_ = static_cast<float>(ascent) * font->scale_;
    font->descent_ = static_cast<float>(descent) * font->scale_;
    font->lineGap_ = static_cast<float>(lineGap) * font->scale_;

    std::vector<unsigned char> coverage(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack{};
    // The two pixels of padding keep texture filtering from picking up neighbouring glyphs.
    stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr);
    stbtt_PackSetOversampling(&pack, 1, 1);
    for (const CodepointRange& range : kRanges) {
        std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(range.count));
        stbtt_PackFontRange(&pack, data, 0, STBTT_POINT_SIZE(bakePixelHeight), range.first, range.count, packed.data());
        for (int i = 0; i < range.count; ++i) {
            const stbtt_packedchar& p = packed[static_cast<std::size_t>(i)];
            // An entry still at zero was not packed, for instance because the atlas was full;
            // skipping it lets glyph() use its fallback. A space has no ink but does have an
            // advance, so it is kept.
            if (p.x1 == 0 && p.xadvance == 0) continue;
            Glyph glyph;
            // Atlas rows run top-down; textures are uploaded bottom row first, so v = 1 − row/size.
            glyph.offsetMin = {p.xoff, -p.yoff2};
            // stb measures y downward from the baseline, so signs flip and the ends swap: yoff -40
            // and yoff2 10 give a quad from -10 to 40.
            glyph.offsetMax = {p.xoff2, -p.yoff};
            glyph.uv = {static_cast<float>(p.x0) / kAtlasSize, 1.0f - static_cast<float>(p.y1) / kAtlasSize,
                        static_cast<float>(p.x1) / kAtlasSize, 1.0f - static_cast<float>(p.y0) / kAtlasSize};
            glyph.advance = p.xadvance;
            font->glyphs_[static_cast<char32_t>(range.first + i)] = glyph;
        }
    }
    stbtt_PackEnd(&pack);

    Bitmap image;
    image.width = image.height = kAtlasSize;
    image.channels = 4;
    image.pixels.resize(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // Colour stays white even where coverage is zero, so filtered glyph edges do not darken.
        image.pixels[i * 4 + 0] = image.pixels[i * 4 + 1] = image.pixels[i * 4 + 2] = 255;
        image.pixels[i * 4 + 3] = coverage[i];
    }
    font->atlas_ = std::make_shared<Texture>(std::move(image), path);
    return font;
}

std::shared_ptr<Font> Font::defaultFont() {
    // The search runs once and its result is kept, even a null one, so a font installed later is
    // not noticed by a running program.
    static const std::shared_ptr<Font> font = [] {
        for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 "/usr/share/fonts/TTF/DejaVuSans.ttf"}) {
            if (std::ifstream(path).good()) return load(path);
        }
        log::error("No default font: install the DejaVu fonts (fonts-dejavu-core)");
        return std::shared_ptr<Font>();
    }();
    return font;
}

// Unbaked codepoints are drawn as a question mark; null is returned only when that glyph is absent
// too.
const Font::Glyph* Font::glyph(char32_t codepoint) const {
    const auto found = glyphs_.find(codepoint);
    if (found != glyphs_.end()) return &found->second;
    const auto fallback = glyphs_.find(U'?');
    return fallback == glyphs_.end() ? nullptr : &fallback->second;
}

float Font::kerning(char32_t left, char32_t right) const {
    if (!face_) return 0;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right))) *
           scale_;
}

} // namespace engine
