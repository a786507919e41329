#pragma once
#include "engine/content/DescribeType.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

// A rectangle of water in the object's xz plane: a grid whose vertices the vertex stage lifts into
// moving waves, tinted towards the fresnel colour at grazing angles. heightAt() gives the same surface
// on the CPU for floating things.
class WaterSurface final : public Renderer {
public:
    glm::vec2 size{200.0f, 400.0f}; // x, z extent in local units, centred on the object
    int resolution = 96;            // cells along the longer side
    float waveHeight = 0.25f;
    float waveLength = 9.0f;
    float waveSpeed = 1.2f;
    Color deepColor = Color::fromHex(0x0F5E8C);
    Color fresnelColor = Color::fromHex(0x9ED7EE);

    // World height of the surface above (x, z) at scaled time `time`.
    float heightAt(const glm::vec3& worldPosition, double time) const;
    Material& material() { return *material_; }

    void prepareFrame() override;
    void collectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
    Bounds worldBounds() const override;
    std::string typeName() const override { return "WaterSurface"; }

private:
    void rebuildGrid();

    Mesh grid_{"Water"};
    std::shared_ptr<Material> material_ = Material::create(deepColor, ShaderKind::Water);
    glm::vec2 builtSize_{0.0f};
    int builtResolution_ = 0;
};
void describeType(Fields<WaterSurface>& fields); // in RenderRegistration.cpp

// The wave function shared by the shader source and WaterSurface::heightAt.
float waterWaveHeight(glm::vec2 worldXZ, float time, float height, float length, float speed);

} // namespace engine
