#pragma once
#include "engine/content/DescribeType.h"
#include "engine/render/Material.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

// Draws the object's MeshFilter mesh, one material per sub-mesh (the last material repeats).
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { setSharedMaterial(std::move(material)); }

    // The shared material; editing it changes every renderer that uses it.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy, made on first use (later edits touch only this renderer).
    Material& material();
    void setMaterial(std::shared_ptr<Material> material) { setSharedMaterial(std::move(material)); }

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Per-instance copies of every material.
    std::vector<std::shared_ptr<Material>>& materials();

    void collectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
    Bounds worldBounds() const override;
    std::string typeName() const override { return "MeshRenderer"; }

private:
    const Mesh* currentMesh() const;

    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsCopies_ = false;
    mutable Ref<MeshFilter> filter_;
};
void describeType(Fields<MeshRenderer>& fields); // in RenderRegistration.cpp

} // namespace engine
