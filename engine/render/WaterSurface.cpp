/*
 * Builds a flat grid for a water rectangle and evaluates its wave height on the CPU. The grid is
 * regenerated only when size or resolution changes; wave settings and colours are copied to the
 * material each time a frame is prepared, so they can change without touching the mesh. The frame
 * must be prepared before draws are collected, or the grid is stale or empty.
 */
#include "engine/render/WaterSurface.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

float waterWaveHeight(glm::vec2 p, float time, float height, float length, float speed) {
    // Keep in step with the water vertex shader.
    const float k = 6.2831853f / std::max(length, 0.01f);
    const float a = std::sin(glm::dot(p, glm::vec2(0.8f, 0.6f)) * k + time * speed * 1.3f);
    const float b = std::sin(glm::dot(p, glm::vec2(-0.45f, 0.9f)) * k * 1.7f + time * speed * 1.9f);
    const float c = std::sin(glm::dot(p, glm::vec2(0.2f, -1.0f)) * k * 0.6f + time * speed * 0.8f);
    // The weights add up to 1, so the result stays within plus or minus height.
    return height * (0.55f * a + 0.3f * b + 0.15f * c);
}

float WaterSurface::heightAt(const glm::vec3& worldPosition, double time) const {
    return transform().position().y +
           waterWaveHeight({worldPosition.x, worldPosition.z}, static_cast<float>(time), waveHeight, waveLength, waveSpeed);
}

void WaterSurface::rebuildGrid() {
    builtSize_ = size;
    builtResolution_ = resolution;
    grid_.clear();
    const float longer = std::max(size.x, size.y);
    const int cells = std::max(1, resolution);
    // Cells stay roughly square: 200 by 400 at resolution 96 gives nx = 48 and nz = 96. The
    // minimum of 1 keeps a very thin rectangle from losing its cells.
    const int nx = std::max(1, static_cast<int>(std::round(cells * size.x / longer)));
    const int nz = std::max(1, static_cast<int>(std::round(cells * size.y / longer)));
    for (int z = 0; z <= nz; ++z) {
        for (int x = 0; x <= nx; ++x) {
            const glm::vec2 t(static_cast<float>(x) / nx, static_cast<float>(z) / nz);
            grid_.vertices.push_back({(t.x - 0.5f) * size.x, 0.0f, (t.y - 0.5f) * size.y});
            grid_.normals.push_back({0, 1, 0});
            grid_.uv.push_back(t);
        }
    }
    // Each row holds nx + 1 vertices, one more than its cells, so with nx = 48 the vertex (2, 1)
    // is number 51.
    const auto at = [nx](int x, int z) { return static_cast<std::uint32_t>(z * (nx + 1) + x); };
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            // Clockwise seen from above.
            for (std::uint32_t index : {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)})
                grid_.indices.push_back(index);
        }
    }
    grid_.markChanged();
}

void WaterSurface::prepareFrame() {
    if (size != builtSize_ || resolution != builtResolution_) rebuildGrid();
    material_->color = deepColor;
    material_->setColor(materialProperty::fresnelColor, fresnelColor);
    material_->setFloat(materialProperty::waveHeight, waveHeight);
    material_->setFloat(materialProperty::waveLength, waveLength);
    material_->setFloat(materialProperty::waveSpeed, waveSpeed);
}

void WaterSurface::collectDraws(const Camera&, std::vector<DrawItem>& out) { out.push_back(itemFor(grid_, *material_)); }

Bounds WaterSurface::worldBounds() const {
    Bounds local = grid_.bounds();
    // The wave height may be negative, hence the absolute value. Without this margin, crests could
    // be culled with the flat grid.
    local.extents.y += std::abs(waveHeight); // the waves leave the flat grid
    return transformBounds(local, transform().localToWorldMatrix());
}

} // namespace engine
