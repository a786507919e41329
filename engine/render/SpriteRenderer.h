#pragma once
#include "engine/content/DescribeType.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

// Draws a sprite as a quad in the object's xy plane (seen from −z), sized by its pixels per unit.
class SpriteRenderer final : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    void collectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
    void prepareFrame() override { rebuildIfNeeded(); }
    Bounds worldBounds() const override;
    std::string typeName() const override { return "SpriteRenderer"; }

private:
    void rebuildIfNeeded();

    Mesh mesh_{"Sprite"};
    std::shared_ptr<Material> material_;
    const Sprite* builtSprite_ = nullptr;
    Color builtColor_;
    bool builtFlipX_ = false, builtFlipY_ = false;
    bool built_ = false;
};
void describeType(Fields<SpriteRenderer>& fields); // in RenderRegistration.cpp

} // namespace engine
