/*
 * Merges runs of neighbouring draw items into single world-space meshes. combine walks the sorted
 * list once, grows a run while materials and sizes allow, and swaps each run of two or more for
 * one item whose mesh comes from a cache. A cache entry is refilled when its members change and
 * flagged as used. endFrame belongs after the last combine of a frame: it drops entries without
 * the flag and clears it on the rest.
 */
#include "engine/render/DrawBatcher.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

bool DrawBatcher::batchable(const DrawItem& item) {
    const Mesh& mesh = *item.mesh;
    const std::size_t count = mesh.vertexCount();
    // Lit without normals, the GPU lights a default normal turned by the item's matrix: left as it is.
    return item.material->shader != ShaderKind::Water && mesh.subMeshes.size() <= 1 && item.subMesh == 0 &&
           count > 0 && count <= kMaxItemVertices && !mesh.indices.empty() &&
           (mesh.normals.size() == count || item.material->shader == ShaderKind::Unlit);
}

// Compares by value, so separate but equal materials can share a batch, which is then drawn with
// the first item's material. A new Material field that affects drawing must be compared here too,
// or items that differ in it would be merged.
bool DrawBatcher::drawAlike(const Material& a, const Material& b) {
    return &a == &b ||
           (a.shader == b.shader && a.blend == b.blend && a.texture == b.texture && a.color == b.color &&
            a.vertexColors == b.vertexColors && a.doubleSided == b.doubleSided && a.fog == b.fog &&
            a.depthWrite == b.depthWrite && a.renderQueue == b.renderQueue && a.floats() == b.floats() &&
            a.colors() == b.colors());
}

void DrawBatcher::combine(std::vector<DrawItem>& items, std::uint64_t view) {
    std::size_t kept = 0;
    std::map<std::uint64_t, int> batchesOfMaterial;
    for (std::size_t at = 0; at < items.size();) {
        const DrawItem& start = items[at];
        std::size_t end = at + 1;
        if (batchable(start)) {
            std::size_t vertices = start.mesh->vertexCount();
            // The first member has at most 4096 vertices, so it always fits; sixteen meshes of
            // 4096 reach exactly 65536, and a seventeenth starts the next batch.
            while (end < items.size() && drawAlike(*items[end].material, *start.material) && batchable(items[end]) &&
                   vertices + items[end].mesh->vertexCount() <= kMaxBatchVertices)
                vertices += items[end++].mesh->vertexCount();
        }
        if (end - at == 1) {
            // `kept` never passes `at`, so compacting in place overwrites no item that is still to
            // be read.
            items[kept++] = items[at];
        } else {
            const std::uint64_t material = start.material->uid();
            DrawItem merged = start;
            // The counter keeps keys apart when one material starts several runs in a view: they
            // get 0, 1, 2. With a shared key the second run would refill the mesh that the first
            // merged item already points to.
            merged.mesh = &combined({view, material, batchesOfMaterial[material]++}, &items[at], &items[at] + (end - at));
            merged.model = glm::mat4(1.0f);
            items[kept++] = merged;
        }
        at = end;
    }
    items.resize(kept, DrawItem{});
}

const Mesh& DrawBatcher::combined(const Key& key, const DrawItem* first, const DrawItem* last) {
    scratch_.clear();
    for (const DrawItem* item = first; item != last; ++item)
        scratch_.push_back({item->mesh->uid(), item->mesh->version(), item->model});
    Batch& batch = batches_[key];
    batch.used = true;
    if (!batch.mesh) batch.mesh = std::make_shared<Mesh>("Combined draws");
    // Matrices are compared exactly, so one moving member rebuilds its whole batch. After the swap
    // scratch_ holds the old list, whose memory the next call reuses.
    if (batch.members != scratch_) {
        batch.members.swap(scratch_);
        rebuild(*batch.mesh, first, last);
    }
    return *batch.mesh;
}

void DrawBatcher::rebuild(Mesh& mesh, const DrawItem* first, const DrawItem* last) {
    std::size_t vertexCount = 0, indexCount = 0;
    bool anyUv = false, anyColors = false;
    for (const DrawItem* item = first; item != last; ++item) {
        vertexCount += item->mesh->vertexCount();
        indexCount += item->mesh->indices.size();
        anyUv = anyUv || item->mesh->uv.size() == item->mesh->vertexCount();
        anyColors = anyColors || item->mesh->colors.size() == item->mesh->vertexCount();
    }
    mesh.vertices.resize(vertexCount);
    mesh.normals.resize(vertexCount);
    // One member with uv or colours gives the whole mesh that array; members without keep zero uv
    // or white.
    mesh.uv.assign(anyUv ? vertexCount : 0, glm::vec2(0.0f));
    mesh.colors.assign(anyColors ? vertexCount : 0, Color::white());
    mesh.indices.resize(indexCount);
    mesh.subMeshes.clear();

    Bounds bounds;
    std::size_t vertexAt = 0, indexAt = 0;
    for (const DrawItem* item = first; item != last; ++item) {
        const Mesh& part = *item->mesh;
        const glm::mat4& model = item->model;
        // The GPU's normal matrix, unnormalised: the fragment stage normalises after interpolating.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const std::size_t count = part.vertexCount();
        const bool hasNormals = part.normals.size() == count; // else unlit: the normal is not read
        for (std::size_t i = 0; i < count; ++i) {
            mesh.vertices[vertexAt + i] = glm::vec3(model * glm::vec4(part.vertices[i], 1.0f));
            mesh.normals[vertexAt + i] = hasNormals ? normalMatrix * part.normals[i] : glm::vec3(0, 1, 0);
        }
        if (part.uv.size() == count) std::copy(part.uv.begin(), part.uv.end(), mesh.uv.begin() + static_cast<std::ptrdiff_t>(vertexAt));
        if (part.colors.size() == count)
            std::copy(part.colors.begin(), part.colors.end(), mesh.colors.begin() + static_cast<std::ptrdiff_t>(vertexAt));
        // Indices shift by the number of vertices placed before: after a 4-vertex quad, index 2 of
        // the next part becomes 6.
        const auto base = static_cast<std::uint32_t>(vertexAt);
        for (std::size_t i = 0; i < part.indices.size(); ++i) mesh.indices[indexAt + i] = part.indices[i] + base;
        const Bounds placed = transformBounds(part.bounds(), model);
        if (item == first) bounds = placed;
        else bounds.encapsulate(placed);
        vertexAt += count;
        indexAt += part.indices.size();
    }
    mesh.markChanged(bounds);
}

void DrawBatcher::endFrame() {
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (!it->second.used) {
            it = batches_.erase(it);
            continue;
        }
        it->second.used = false;
        ++it;
    }
}

} // namespace engine
