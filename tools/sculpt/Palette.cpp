/*
 * Keeps the fixed colour table and turns a colour name into a cell number, a texture coordinate or
 * a pixel of the encoded texture. An entry's position in the table is its cell number, so uvOf and
 * png must lay cells out the same way: sixteen to a row, rows counted from the bottom. Inserting
 * or reordering entries moves colours to other cells, so coordinates baked earlier need the
 * matching texture.
 */
#include "tools/sculpt/Palette.h"

// The writer's code lives here, private to this file (the renderer has its own copy).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <stdexcept>

namespace sculpt {
namespace {

// speckle names another entry and is looked up only when asked for, so a misspelt one throws from
// speckleOf.
struct Entry {
    const char* name;
    std::array<std::uint8_t, 3> rgb;
    const char* speckle; // nullptr: none
};

// Bright, saturated voxel colours; darker shades for speckles and the flesh under the shell.
constexpr Entry kEntries[] = {
    {"default", {200, 200, 200}, nullptr},
    {"crab_shell", {236, 84, 46}, "crab_shell_dark"},
    {"crab_shell_dark", {196, 56, 36}, nullptr},
    {"crab_belly", {255, 214, 160}, nullptr},
    {"crab_flesh", {124, 30, 32}, nullptr},
    {"eye_white", {250, 250, 244}, nullptr},
    {"eye_black", {22, 22, 34}, nullptr},
    {"kraken_skin", {156, 86, 214}, "kraken_spot"},
    {"kraken_spot", {112, 56, 170}, nullptr},
    {"kraken_sucker", {255, 188, 222}, nullptr},
    {"kraken_flesh", {74, 30, 94}, nullptr},
    {"stone", {132, 140, 146}, "stone_dark"},
    {"stone_dark", {100, 106, 114}, nullptr},
    {"moss", {100, 180, 74}, "moss_dark"},
    {"moss_dark", {70, 134, 56}, nullptr},
    {"coral_pink", {255, 110, 156}, nullptr},
    {"coral_orange", {255, 152, 58}, nullptr},
    {"golem_glow", {92, 226, 255}, nullptr},
    {"golem_flesh", {58, 60, 70}, nullptr},
    {"serpent_scale", {36, 176, 164}, "serpent_scale_dark"},
    {"serpent_scale_dark", {26, 132, 126}, nullptr},
    {"serpent_belly", {246, 214, 92}, nullptr},
    {"serpent_fin", {252, 120, 60}, nullptr},
    {"serpent_flesh", {18, 70, 72}, nullptr},
    {"tooth", {252, 246, 226}, nullptr},
    {"shield_rock", {104, 118, 138}, "shield_rock_dark"},
    {"shield_rock_dark", {76, 88, 106}, nullptr},
    {"angler_skin", {52, 66, 140}, "angler_spot"},
    {"angler_spot", {34, 46, 104}, nullptr},
    {"angler_belly", {132, 160, 214}, nullptr},
    {"angler_fin", {222, 92, 170}, nullptr},
    {"angler_flesh", {44, 16, 44}, nullptr},
    {"lure_glow", {250, 255, 120}, nullptr},
    {"turtle_shell", {118, 150, 52}, "turtle_shell_dark"},
    {"turtle_shell_dark", {86, 112, 38}, nullptr},
    {"turtle_scute", {184, 124, 52}, nullptr},
    {"turtle_rim", {238, 208, 140}, nullptr},
    {"turtle_skin", {112, 186, 150}, "turtle_skin_dark"},
    {"turtle_skin_dark", {80, 146, 116}, nullptr},
    {"turtle_beak", {244, 192, 72}, nullptr},
    {"turtle_flesh", {74, 40, 30}, nullptr},
};
// Must not exceed kSide * kSide = 256, the number of cells the texture has.
constexpr int kCount = static_cast<int>(sizeof(kEntries) / sizeof(kEntries[0]));

} // namespace

int Palette::indexOf(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (name == kEntries[i].name) return i;
    throw std::runtime_error("no colour named '" + std::string(name) + "' in the palette");
}

// Follows one link only. A number outside the table comes back unchanged instead of throwing.
int Palette::speckleOf(int index) {
    if (index < 0 || index >= kCount || !kEntries[index].speckle) return index;
    return indexOf(kEntries[index].speckle);
}

// The half step aims at the middle of the cell, away from its neighbours' colours. Cell 17 is
// column 1, row 1, so both coordinates are 1.5 / 16 = 0.09375.
glm::vec2 Palette::uvOf(int index) {
    return {(static_cast<float>(index % kSide) + 0.5f) / kSide, (static_cast<float>(index / kSide) + 0.5f) / kSide};
}

std::vector<unsigned char> Palette::png() {
    // v runs up the picture (v = 0 is its bottom row), while the file stores rows top first.
    std::vector<unsigned char> pixels(kSide * kSide * 4, 255);
    for (int i = 0; i < kSide * kSide; ++i) {
        // Cells past the end of the table take entry 0's grey. Cell 17 lands in column 1 of file
        // row 16 - 1 - 1 = 14, the second row from the bottom, where uvOf points. Alpha keeps the
        // 255 of the initial fill.
        const auto& rgb = kEntries[i < kCount ? i : 0].rgb;
        const int row = kSide - 1 - i / kSide, column = i % kSide;
        for (int c = 0; c < 3; ++c)
            pixels[static_cast<std::size_t>((row * kSide + column) * 4 + c)] = rgb[static_cast<std::size_t>(c)];
    }
    int length = 0;
    unsigned char* encoded = stbi_write_png_to_mem(pixels.data(), kSide * 4, kSide, kSide, 4, &length);
    // The encoder hands over a buffer it allocated, so the bytes are copied out before it is
    // freed.
    std::vector<unsigned char> bytes(encoded, encoded + length);
    STBIW_FREE(encoded);
    return bytes;
}

} // namespace sculpt
