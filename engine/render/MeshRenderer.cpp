/*
 * Turns the mesh of the object's MeshFilter into draw items, one per sub-mesh, each paired with a
 * material from materials_. The setters store material pointers as given and mark the list as
 * shared, while materials() replaces the entries with clones before handing them out. A grey
 * fallback covers an empty list or a null slot at draw time, so drawing never changes the list.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/geometry/MeshFilter.h"

namespace engine {

namespace {

const std::shared_ptr<Material>& fallbackMaterial() {
    static const std::shared_ptr<Material> grey = Material::create(Color{0.8f, 0.8f, 0.8f, 1.0f});
    return grey;
}

} // namespace

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? fallbackMaterial() : materials_.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) materials_.push_back(std::move(material));
    else materials_.front() = std::move(material);
    ownsCopies_ = false;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsCopies_ = false;
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    if (materials_.empty()) materials_.push_back(fallbackMaterial());
    // Cloning happens once, until a setter clears the flag; the next call then clones every slot
    // again. The fallback is cloned too, so edits here cannot recolour other renderers that draw
    // with it.
    if (!ownsCopies_) {
        for (auto& each : materials_) each = each ? each->clone() : fallbackMaterial()->clone();
        ownsCopies_ = true;
    }
    return materials_;
}

Material& MeshRenderer::material() { return *materials().front(); }

const Mesh* MeshRenderer::currentMesh() const {
    // The filter is looked up again only when the cached one is gone.
    if (!filter_) filter_ = gameObject().getComponent<MeshFilter>();
    const MeshFilter* filter = filter_.get();
    return filter && filter->mesh() ? filter->mesh().get() : nullptr;
}

void MeshRenderer::collectDraws(const Camera&, std::vector<DrawItem>& out) {
    const Mesh* mesh = currentMesh();
    if (!mesh || mesh->indices.empty()) return;
    const int subMeshes = mesh->subMeshCount();
    for (int i = 0; i < subMeshes; ++i) {
        // Three sub-meshes with two materials use indices 0, 1 and 1.
        const std::size_t materialIndex = std::min<std::size_t>(i, materials_.empty() ? 0 : materials_.size() - 1);
        const Material* material =
            materials_.empty() || !materials_[materialIndex] ? fallbackMaterial().get() : materials_[materialIndex].get();
        out.push_back(itemFor(*mesh, *material, i));
    }
}

Bounds MeshRenderer::worldBounds() const {
    const Mesh* mesh = currentMesh();
    if (!mesh) return {};
    return transformBounds(mesh->bounds(), transform().localToWorldMatrix());
}

} // namespace engine
