/*
 * Keeps renderers in the active list while they are enabled and builds their draw items and world
 * bounds. A subclass that overrides onEnable or onDisable must call these versions, or the list
 * the render system walks goes wrong.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ActiveList.h"

namespace engine {

void Renderer::onEnable() { ActiveList<Renderer>::add(*this); }

void Renderer::onDisable() { ActiveList<Renderer>::remove(*this); }

// The item stores the addresses of mesh and material, so both must outlive the drawing of the
// frame.
DrawItem Renderer::itemFor(const Mesh& mesh, const Material& material, int subMesh) const {
    DrawItem item;
    item.mesh = &mesh;
    item.material = &material;
    item.model = transform().localToWorldMatrix();
    item.subMesh = subMesh;
    item.layer = gameObject().layer();
    item.sortingOrder = sortingOrder;
    item.tieBreak = instanceId();
    return item;
}

Bounds transformBounds(const Bounds& local, const glm::mat4& matrix) {
    const glm::vec3 center = glm::vec3(matrix * glm::vec4(local.center, 1.0f));
    // Absolute axes make the box big enough for any rotation: extents (2, 1, 0) turned 90° about z
    // become (1, 2, 0), where signed values could cancel out.
    const glm::mat3 absolute(glm::abs(glm::vec3(matrix[0])), glm::abs(glm::vec3(matrix[1])),
                             glm::abs(glm::vec3(matrix[2])));
    return {center, absolute * local.extents};
}

} // namespace engine
