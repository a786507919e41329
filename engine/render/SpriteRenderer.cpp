/*
 * Keeps one quad mesh per sprite renderer and rebuilds it only when the sprite, colour or flips
 * differ from the last build.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/TextLayout.h"

namespace engine {

void SpriteRenderer::rebuildIfNeeded() {
    // Colour is part of the key because it is baked into the vertices, not set on the material.
    if (built_ && builtSprite_ == sprite.get() && builtColor_ == color && builtFlipX_ == flipX && builtFlipY_ == flipY)
        return;
    built_ = true;
    builtSprite_ = sprite.get();
    builtColor_ = color;
    builtFlipX_ = flipX;
    builtFlipY_ = flipY;
    mesh_.clear();
    if (!sprite) return;
    if (!material_) {
        material_ = Material::transparent(Color::white(), ShaderKind::Unlit);
        material_->doubleSided = true;
    }
    material_->texture = sprite->texture() ? sprite->texture() : Texture::white();

    const glm::vec2 size = sprite->worldSize();
    // The pivot lands on the object's origin: a 2×1 sprite with pivot (0.5, 0.5) spans (-1, -0.5)
    // to (1, 0.5).
    const glm::vec2 min = -sprite->pivot() * size, max = min + size;
    glm::vec4 uv = sprite->uvRect();
    // Flipping swaps texture coordinates only, so corners, winding and bounds stay the same.
    if (flipX) std::swap(uv.x, uv.z);
    if (flipY) std::swap(uv.y, uv.w);
    const glm::vec3 corners[4] = {{min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}, {max.x, min.y, 0}};
    appendQuad(mesh_, corners, uv, color);
    mesh_.markChanged();
}

void SpriteRenderer::collectDraws(const Camera&, std::vector<DrawItem>& out) {
    // Catches changes made since prepareFrame and ensures material_ exists whenever a sprite is
    // set.
    rebuildIfNeeded();
    if (!sprite || color.a <= 0.0f) return;
    out.push_back(itemFor(mesh_, *material_));
}

Bounds SpriteRenderer::worldBounds() const { return transformBounds(mesh_.bounds(), transform().localToWorldMatrix()); }

} // namespace engine
