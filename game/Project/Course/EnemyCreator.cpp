/*
 * Merges an enemy's meshes into its body mesh once, at start. A first pass collects each mesh with
 * its matrix and turns the parts into invisible hit boxes; a second appends the collected meshes
 * to a copy of the body's mesh. The object then switches itself off.
 */
#include "Project/Course/EnemyCreator.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

ENGINE_COMPONENT(EnemyCreator, "EnemyCreator");

void EnemyCreator::describe(engine::Fields<EnemyCreator>& f) {
    f.field("skinnedMeshRenderer", &EnemyCreator::skinnedMeshRenderer);
}

void EnemyCreator::onStart() {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::pair<std::shared_ptr<engine::Mesh>, glm::mat4>> entries;
    // Brings each part into this object's space: with the object at x 10 and unrotated, a part at
    // x 12 is merged at x 2.
    const glm::mat4 toLocal = transform().worldToLocalMatrix();
    bool first = true;
    for (engine::MeshFilter* filter : gameObject().getComponentsInChildren<engine::MeshFilter>()) {
        if (filter->mesh()) entries.emplace_back(filter->mesh(), toLocal * filter->transform().localToWorldMatrix());
        // True only for the first filter: its mesh is collected above, but it keeps its renderer
        // and gets no box.
        if (std::exchange(first, false)) continue;
        engine::GameObject& part = filter->gameObject();
        if (auto* renderer = part.getComponent<engine::MeshRenderer>()) renderer->setEnabled(false);
        part.addComponent<engine::BoxCollider>().setTrigger(true);
        part.addComponent<engine::Rigidbody>().setKinematic(true);
    }
    engine::MeshFilter* body = skinnedMeshRenderer ? skinnedMeshRenderer->gameObject().getComponent<engine::MeshFilter>() : nullptr;
    if (!body || !body->mesh()) {
        engine::log::warn("EnemyCreator '{}' has no body mesh to build into", gameObject().name());
    } else {
        // A copy, because the mesh is shared: appending to the original would change it for every
        // other holder.
        auto combined = std::make_shared<engine::Mesh>(*body->mesh());
        combined->name = gameObject().name() + " (combined)";
        const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
        engine::log::info("Generating character took: {} ms", elapsed.count());
        for (const auto& [mesh, matrix] : entries) combined->append(*mesh, matrix);
        body->setMesh(std::move(combined));
    }
    // Reached with or without a body mesh; nothing in this class switches the object on again.
    gameObject().setActive(false);
}
