#pragma once
#include "engine/content/Asset.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

// A rectangle of a texture with a pivot, drawn by sprite renderers and UI images.
class Sprite : public Asset {
public:
    Sprite(std::shared_ptr<Texture> texture, glm::vec4 pixelRect, glm::vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f);

    // The whole PNG as one sprite; nothing (logged) when it cannot be read.
    static std::shared_ptr<Sprite> load(const std::string& path, float pixelsPerUnit = 100.0f);
    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // x, y (from the bottom-left of the texture), width, height in pixels.
    glm::vec4 rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Texture coordinates of the rect: min (x, y) and max (z, w), v up.
    glm::vec4 uvRect() const;
    // Size in world units.
    glm::vec2 worldSize() const { return glm::vec2(rect_.z, rect_.w) / pixelsPerUnit_; }
    std::string name;

private:
    std::shared_ptr<Texture> texture_;
    glm::vec4 rect_;
    glm::vec2 pivot_;
    float pixelsPerUnit_;
};

} // namespace engine
