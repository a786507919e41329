/*
 * Shows a voxel asset by wiring its shared mesh and a cached material into the object's MeshFilter
 * and MeshRenderer. Creation and setModel both go through apply, which reads lit, tint and
 * createPoints as they stand at that moment. Points are converted from voxel units to local space
 * by the model data, both for child objects and for lookups by name.
 */
#include "engine/voxel/VoxelModel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <map>
#include <tuple>

ENGINE_COMPONENT(engine::VoxelModel, "VoxelModel");

namespace engine {

void VoxelModel::describe(Fields<VoxelModel>& fields) {
    fields.field("model", &VoxelModel::model);
    fields.field("lit", &VoxelModel::lit);
    fields.field("tint", &VoxelModel::tint);
    fields.field("createPoints", &VoxelModel::createPoints);
}

void VoxelModel::setModel(std::shared_ptr<VoxelModelAsset> asset) {
    model = std::move(asset);
    apply();
}

std::optional<glm::vec3> VoxelModel::pointPosition(const std::string& pointName) const {
    if (!model) return std::nullopt;
    const VoxelPoint* point = model->data().findPoint(pointName);
    if (!point) return std::nullopt;
    return model->data().toLocal(point->position);
}

std::shared_ptr<Material> VoxelModel::sharedMaterial(bool lit, Color tint) {
    static std::map<std::tuple<bool, float, float, float, float>, std::shared_ptr<Material>> made;
    // The key is the exact tint, so each new tint adds an entry. The static map keeps its
    // materials alive, and an edit to one shows on every model using that key.
    auto& slot = made[{lit, tint.r, tint.g, tint.b, tint.a}];
    if (!slot) {
        slot = Material::create(tint, lit ? ShaderKind::Lit : ShaderKind::Unlit);
        slot->name = lit ? "Voxel" : "VoxelUnlit";
        slot->vertexColors = true;
        if (tint.a < 1.0f) slot->blend = BlendMode::Transparent;
    }
    return slot;
}

void VoxelModel::apply() {
    GameObject& object = gameObject();
    auto* filter = object.getComponent<MeshFilter>();
    if (!filter) filter = &object.addComponent<MeshFilter>();
    // Without a model the filter is given a null mesh, while both components stay on the object.
    filter->setMesh(model ? model->mesh() : nullptr);
    auto* renderer = object.getComponent<MeshRenderer>();
    if (!renderer) renderer = &object.addComponent<MeshRenderer>();
    renderer->setSharedMaterial(sharedMaterial(lit, tint));
    if (createPoints) addPoints();
}

void VoxelModel::addPoints() {
    if (!model) return;
    for (const VoxelPoint& point : model->data().points) {
        if (transform().find(point.name)) continue;
        GameObject& child = GameObject::create(point.name);
        child.transform().setParent(&transform(), false);
        // The pivot is subtracted before scaling: with pivot (8, 0, 10) and voxel size 0.25, point
        // (8, 6, 18) lands at (0, 1.5, 2).
        child.transform().setLocalPosition(model->data().toLocal(point.position));
        if (!point.tag.empty()) child.setTag(point.tag);
        child.setLayer(gameObject().layer());
    }
}

} // namespace engine
