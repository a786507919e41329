/*
 * Describes a pixel rectangle of a texture and converts it to texture coordinates.
 */
#include "engine/render/Sprite.h"

namespace engine {

// A pixels-per-unit value of zero or less becomes 100, so worldSize never divides by zero.
Sprite::Sprite(std::shared_ptr<Texture> texture, glm::vec4 pixelRect, glm::vec2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(pixelRect), pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

std::shared_ptr<Sprite> Sprite::load(const std::string& path, float pixelsPerUnit) {
    auto texture = Texture::load(path);
    if (!texture) return nullptr;
    auto sprite = fromTexture(std::move(texture), pixelsPerUnit);
    sprite->name = path;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    // Read the size before the texture is moved on the next line. No texture gives a 1×1
    // rectangle.
    const glm::vec4 rect(0, 0, texture ? texture->width() : 1, texture ? texture->height() : 1);
    return std::make_shared<Sprite>(std::move(texture), rect, glm::vec2(0.5f), pixelsPerUnit);
}

glm::vec4 Sprite::uvRect() const {
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0, 0, 1, 1};
    const glm::vec2 size(texture_->width(), texture_->height());
    // For a 256×128 texture, the rect (64, 32, 64, 32) gives (0.25, 0.25, 0.5, 0.5).
    return {rect_.x / size.x, rect_.y / size.y, (rect_.x + rect_.z) / size.x, (rect_.y + rect_.w) / size.y};
}

} // namespace engine
