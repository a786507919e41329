#pragma once
#include "engine/content/DescribeType.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine {

// A sheet of fog over a rectangle of the world's xz plane, at a fixed height, drawn as one transparent
// quad whose texture holds the fog's opacity per texel. Callers open or thicken it in circles of world
// space; the object's own transform is not used, so moving the object never moves the fog.
class FogOfWar final : public Renderer {
public:
    glm::vec2 areaMin{-120.0f, -500.0f}; // world x, z of the sheet's corners
    glm::vec2 areaMax{120.0f, 520.0f};
    float height = 3.0f;     // world y of the sheet
    float texelSize = 1.0f;  // world units per texel

    // The first enabled sheet, or nothing.
    static FogOfWar* instance();

    // Opacity `alpha` (0 clear … 1 solid) for every texel whose centre lies within `radius` of
    // `worldPosition` (its y is ignored). Texels outside the sheet are skipped.
    void setAlpha(const glm::vec3& worldPosition, float radius, float alpha);
    // The opacity set at the texel under `worldPosition`; 0 outside the sheet.
    float alphaAt(const glm::vec3& worldPosition) const;

    Color color() const { return material_->color; }
    void setColor(Color color) { material_->color = color; }
    const Material& material() const { return *material_; }

    void prepareFrame() override;
    void collectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
    Bounds worldBounds() const override;
    std::string typeName() const override { return "FogOfWar"; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void build();
    bool texelOf(const glm::vec3& worldPosition, int& column, int& row) const;

    Mesh sheet_{"FogOfWar"};
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Material> material_ = makeMaterial();
    glm::vec2 builtMin_{0.0f}, builtMax_{0.0f};
    float builtHeight_ = 0.0f, builtTexel_ = 0.0f;

    static std::shared_ptr<Material> makeMaterial();
};
void describeType(Fields<FogOfWar>& fields); // in FogOfWarRegistration.cpp

} // namespace engine
