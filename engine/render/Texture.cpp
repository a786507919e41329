/*
 * Creates textures from image files or from a single colour, and keeps one shared white texture
 * for the whole process.
 */
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::load(const std::string& path) {
    auto image = Bitmap::load(path);
    if (!image) return nullptr;
    return std::make_shared<Texture>(std::move(*image), path);
}

std::shared_ptr<Texture> Texture::solid(Color color, int size) {
    Bitmap image;
    image.width = image.height = size;
    image.channels = 4;
    // Clamps first, then adds 0.5 so the cast rounds to nearest: 0.5 becomes 128, and 1.7 becomes
    // 255.
    const auto channel = [](float v) { return static_cast<std::uint8_t>(math::clamp01(v) * 255.0f + 0.5f); };
    const std::uint8_t rgba[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    for (int i = 0; i < size * size; ++i) image.pixels.insert(image.pixels.end(), rgba, rgba + 4);
    auto texture = std::make_shared<Texture>(std::move(image), "solid");
    texture->mipmaps = false;
    return texture;
}

// Built on the first call and kept until the program exits; callers share the same object.
const std::shared_ptr<Texture>& Texture::white() {
    static const std::shared_ptr<Texture> white = solid(Color::white());
    return white;
}

} // namespace engine
