/*
 * Turns PNG and JPEG data into RGBA pixels and writes pixels back out as PNG, through stb. Both
 * ways in ask stb for four channels and end in one helper that copies the pixels and frees stb's
 * buffer. On the way out the picture is encoded into memory first and goes to disk as a second
 * step, so an encoding failure never touches the target file.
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

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

namespace {

// `data` must be non-null and hold four channels per pixel; the caller must not use it after this
// call.
Bitmap fromStb(stbi_uc* data, int width, int height) {
    Bitmap image;
    image.width = width;
    image.height = height;
    image.channels = 4;
    // The size is worked out in std::size_t: 30000 by 30000 pixels at 4 bytes is 3.6 billion, past
    // a 32-bit int.
    image.pixels.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return image;
}


// Has the signature stb's writer expects; `context` is the vector writePng passes beside it, and
// each piece goes on its end.
void appendBytes(void* context, void* data, int size) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
}

// Every step checked: a full disk shows only at the flush or the close, and would leave an empty PNG.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // Saved before fclose, which can set errno itself; the message below uses the value of
    // whichever step failed first.
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    error = std::strerror(written ? errno : writeErrno);
    // What was written is not a picture; a device or a link named as the target is left alone.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored)))
        std::filesystem::remove(path, ignored);
    return false;
}

} // namespace

std::optional<Bitmap> Bitmap::load(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    // The 4 forces RGBA; `channels` receives the file's own count, which is not used.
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
    if (empty() || pixels.size() < static_cast<std::size_t>(width) * height * channels) return false;
    const std::uint8_t* source = pixels.data();
    int outChannels = channels;
    std::vector<std::uint8_t> rgb;
    if (channels == 4 && dropAlpha) {
        rgb.resize(static_cast<std::size_t>(width) * height * 3);
        // Pixel 2, for example, moves from bytes 8-10 to bytes 6-8, and its alpha at byte 11 is
        // left behind.
        for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
            std::memcpy(&rgb[i * 3], &pixels[i * 4], 3);
        source = rgb.data();
        outChannels = 3;
    }
    std::vector<std::uint8_t> encoded;
    if (!stbi_write_png_to_func(appendBytes, &encoded, width, height, outChannels, source, width * outChannels)) {
        log::error("Cannot write PNG {}: the image could not be encoded", path);
        return false;
    }
    std::string error;
    if (!writeFile(path, encoded, error)) {
        log::error("Cannot write PNG {}: {}", path, error);
        return false;
    }
    return true;
}

} // namespace engine
