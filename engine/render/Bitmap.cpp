/*
 * Moves images between files or memory and Bitmap through stb, whose implementation is compiled
 * into this source with static linkage. Both decoders ask for four channels and share one copy
 * step, while writing checks the buffer size first and can strip alpha. Failures inside stb are
 * logged and come back as an empty optional or false.
 */
#include "engine/render/Bitmap.h"

#include "engine/core/Log.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstring>

namespace engine {

namespace {

// Takes ownership of data: the pixels are copied and the stb buffer is freed, so the caller must
// not touch it afterwards.
Bitmap fromStb(stbi_uc* data, int width, int height) {
    Bitmap image;
    image.width = width;
    image.height = height;
    image.channels = 4;
    image.pixels.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return image;
}

} // namespace

std::optional<Bitmap> Bitmap::load(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        log::error("Cannot read image {}: {}", path, stbi_failure_reason());
        return std::nullopt;
    }
    return fromStb(data, width, height);
}

std::optional<Bitmap> Bitmap::decode(const std::vector<std::uint8_t>& bytes) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) {
        log::error("Cannot decode image: {}", stbi_failure_reason());
        return std::nullopt;
    }
    return fromStb(data, width, height);
}

bool Bitmap::writePng(const std::string& path, bool dropAlpha) const {
    // A buffer too small for its stated size is refused, without a log line, before stb can read
    // past its end.
    if (empty() || pixels.size() < static_cast<std::size_t>(width) * height * channels) return false;
    const std::uint8_t* source = pixels.data();
    int outChannels = channels;
    std::vector<std::uint8_t> rgb;
    if (channels == 4 && dropAlpha) {
        rgb.resize(static_cast<std::size_t>(width) * height * 3);
        // Pixel i moves from byte 4i to byte 3i: pixel 2 goes from bytes 8-10 to bytes 6-8.
        for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
            std::memcpy(&rgb[i * 3], &pixels[i * 4], 3);
        source = rgb.data();
        outChannels = 3;
    }
    if (!stbi_write_png(path.c_str(), width, height, outChannels, source, width * outChannels)) {
        log::error("Cannot write PNG {}", path);
        return false;
    }
    return true;
}

} // namespace engine
