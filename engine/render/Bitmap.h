#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Pixels in memory, rows from the top, 8 bits per channel.
struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * channels]; }
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * channels]; }

    // Decodes a PNG (or any format stb_image reads) as RGBA; logs and returns nothing on failure.
    static std::optional<Bitmap> load(const std::string& path);
    static std::optional<Bitmap> decode(const std::vector<std::uint8_t>& bytes);
    // Writes RGB or RGBA; an RGBA image is written as RGB when `dropAlpha` (read-back frames carry
    // blended alpha that would look washed out in a viewer). False, with the reason logged, when the
    // file could not be written in full (a full disk); the partial file is then removed.
    bool writePng(const std::string& path, bool dropAlpha = true) const;
};

} // namespace engine
