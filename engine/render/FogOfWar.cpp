/*
 * Keeps a grid of fog opacity in the alpha channel of a texture and draws it as one flat quad in
 * world space. build lays out the quad and texture from the public fields and records the values
 * it used; prepareFrame compares the two and builds again on a difference. Painting and reading
 * opacity go by the recorded values, so they match the existing texture even when a field has
 * changed since.
 */
#include "engine/render/FogOfWar.h"

#include "engine/core/World.h"
#include "engine/render/ActiveList.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<Material> FogOfWar::makeMaterial() {
    auto material = Material::transparent(Color::white(), ShaderKind::Unlit);
    material->name = "FogOfWar";
    material->vertexColors = false;
    material->doubleSided = true;
    material->depthWrite = false;
    material->fog = false; // the sheet is the fog: distance fog would only wash its colour out
    return material;
}

FogOfWar* FogOfWar::instance() {
    for (Renderer* renderer : ActiveList<Renderer>::inWorld(World::current()))
        if (auto* fog = dynamic_cast<FogOfWar*>(renderer)) return fog;
    return nullptr;
}

// Built before the base class enables the renderer, so the sheet and its texture are there from
// the start.
void FogOfWar::onEnable() {
    build();
    Renderer::onEnable();
}

void FogOfWar::onDisable() { Renderer::onDisable(); }

void FogOfWar::prepareFrame() {
    if (builtMin_ != areaMin || builtMax_ != areaMax || builtHeight_ != height || builtTexel_ != texelSize) build();
}

// The texture keeps what was set when only the height moves; a new area or texel size starts clear.
void FogOfWar::build() {
    // The lower limit keeps the divisions below finite for a zero or negative texelSize. The
    // default area of 240 by 1020 units gives 240 columns and 1020 rows.
    const float texel = std::max(texelSize, 0.05f);
    const int columns = std::max(1, static_cast<int>(std::ceil((areaMax.x - areaMin.x) / texel)));
    const int rows = std::max(1, static_cast<int>(std::ceil((areaMax.y - areaMin.y) / texel)));
    if (!texture_ || texture_->width() != columns || texture_->height() != rows) {
        Bitmap image;
        image.width = columns;
        image.height = rows;
        image.channels = 4;
        image.pixels.assign(static_cast<std::size_t>(columns) * rows * 4, 255);
        // Every texel starts white with alpha 0; setAlpha later changes just the alpha byte.
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 0;
        texture_ = std::make_shared<Texture>(std::move(image), "FogOfWar");
        texture_->mipmaps = false;
        material_->texture = texture_;
    }
    sheet_.clear();
    sheet_.vertices = {{areaMin.x, height, areaMin.y}, {areaMax.x, height, areaMin.y},
                       {areaMax.x, height, areaMax.y}, {areaMin.x, height, areaMax.y}};
    sheet_.normals.assign(4, glm::vec3(0.0f, 1.0f, 0.0f));
    sheet_.uv = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    // Both triangles wind so that their cross product points up, along the +y normals.
    sheet_.indices = {0, 2, 1, 0, 3, 2};
    sheet_.markChanged();
    builtMin_ = areaMin;
    builtMax_ = areaMax;
    builtHeight_ = height;
    builtTexel_ = texelSize;
}

bool FogOfWar::texelOf(const glm::vec3& worldPosition, int& column, int& row) const {
    if (!texture_) return false;
    const float texel = std::max(builtTexel_, 0.05f);
    // floor and not a plain cast: at one unit per texel, half a unit left of the sheet gives
    // column -1, which is refused, where a cast would give column 0.
    column = static_cast<int>(std::floor((worldPosition.x - builtMin_.x) / texel));
    row = static_cast<int>(std::floor((worldPosition.z - builtMin_.y) / texel));
    return column >= 0 && row >= 0 && column < texture_->width() && row < texture_->height();
}

void FogOfWar::setAlpha(const glm::vec3& worldPosition, float radius, float alpha) {
    if (!texture_) build();
    // Written so that a NaN radius is refused too.
    if (!(radius > 0.0f) || !std::isfinite(alpha)) return;
    const float texel = std::max(builtTexel_, 0.05f);
    // An alpha of 0.5 is stored as 128, so alphaAt gives back about 0.502.
    const auto value = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    const int width = texture_->width(), height = texture_->height();
    // A box of candidate texels, clamped to the sheet; the distance test below decides. With the
    // defaults, x = 0 and radius 1.5 give columns 118 to 122, and column 122, whose centre lies at
    // 2.5, then drops out.
    const int firstColumn = std::max(0, static_cast<int>(std::floor((worldPosition.x - radius - builtMin_.x) / texel)));
    const int lastColumn = std::min(width - 1, static_cast<int>(std::ceil((worldPosition.x + radius - builtMin_.x) / texel)));
    const int firstRow = std::max(0, static_cast<int>(std::floor((worldPosition.z - radius - builtMin_.y) / texel)));
    const int lastRow = std::min(height - 1, static_cast<int>(std::ceil((worldPosition.z + radius - builtMin_.y) / texel)));
    if (firstColumn > lastColumn || firstRow > lastRow) return;
    Bitmap& image = texture_->editImage();
    const float radiusSquared = radius * radius;
    for (int row = firstRow; row <= lastRow; ++row) {
        const float dz = builtMin_.y + (static_cast<float>(row) + 0.5f) * texel - worldPosition.z;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const float dx = builtMin_.x + (static_cast<float>(column) + 0.5f) * texel - worldPosition.x;
            if (dx * dx + dz * dz <= radiusSquared) image.at(column, row)[3] = value;
        }
    }
}

float FogOfWar::alphaAt(const glm::vec3& worldPosition) const {
    int column = 0, row = 0;
    if (!texelOf(worldPosition, column, row)) return 0.0f;
    return static_cast<float>(texture_->image().at(column, row)[3]) / 255.0f;
}

void FogOfWar::collectDraws(const Camera&, std::vector<DrawItem>& out) {
    DrawItem item = itemFor(sheet_, *material_);
    item.model = glm::mat4(1.0f); // the sheet is built in world space
    out.push_back(item);
}

Bounds FogOfWar::worldBounds() const { return sheet_.bounds(); }

} // namespace engine
