/*
 * Groups attached chunks by parent and grid cell and swaps their own renderers for one combined
 * mesh per group. After each frame's updates a cheap comparison with what the last regroup saw
 * decides whether to regroup at all. A regroup collects the members again, hashes them, and
 * rebuilds batches whose hash differs from the one last built, within a vertex budget. What the
 * budget leaves over keeps the state unsettled, so the next frame regroups again.
 */
#include "LevelEnd/Monster/ChunkBatcher.h"

#include "LevelEnd/Monster/Chunk.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/fracture/Fragment.h"
#include "engine/geometry/Mesh.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

// Depends on order: the same chunks listed in another order give another hash and so a rebuild.
std::uint64_t mix(std::uint64_t seed, std::uint64_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

std::uint64_t parentId(const Chunk& chunk) {
    const engine::Transform* parent = chunk.transform().parent();
    return parent ? parent->instanceId() : 0;
}

} // namespace

void ChunkBatcher::describe(engine::Fields<ChunkBatcher>& f) {
    f.field("cellSize", &ChunkBatcher::cellSize);
    f.field("verticesPerFrame", &ChunkBatcher::verticesPerFrame);
}

void ChunkBatcher::onLateUpdate() {
    if (!Unchanged()) Refresh();
}

ChunkBatcher::Stamp ChunkBatcher::StampNow() const {
    return {engine::componentAttachesOfType<Chunk>(world()), world().hierarchyChangeCount(),
            engine::GameObject::activationChangeCount(), engine::Mesh::changesAnywhere(),
            engine::Fragment::activationCount()};
}

// Walking a large monster's chunks and their batches every frame costs about a millisecond; this
// look at what could have changed (a hit's remesh, a break-away, a limb gathering chunks, a removal,
// a new chunk anywhere, a chunk that was not drawn getting its mesh and renderer) costs a few
// microseconds, and nothing while no counter of the stamp moved: a chunk breaks away when its fragment
// is activated, and is removed, moved between parents, switched off or remeshed only through calls
// that move one.
bool ChunkBatcher::Unchanged() {
    if (!settled_) return false;
    const Stamp now = StampNow();
    if (now.chunkAttaches != seenStamp_.chunkAttaches) return false;
    // Looked at before the stamps are compared, so a chunk that became drawable is noticed even if
    // no counter moved.
    for (const engine::Ref<Chunk>& ref : undrawn_)
        if (const Chunk* chunk = ref.get(); chunk && chunk->mesh() && chunk->gameObject().getComponent<engine::MeshRenderer>())
            return false;
    if (now == seenStamp_) return true;
    for (const Seen& seen : seen_) {
        const Chunk* chunk = seen.chunk.get();
        if (!chunk || !chunk->gameObject().activeInHierarchy() || chunk->activated != seen.activated ||
            parentId(*chunk) != seen.parent || !chunk->mesh() || chunk->mesh()->uid() != seen.mesh ||
            chunk->mesh()->version() != seen.version)
            return false;
    }
    // The counters moved for something else, so the new stamp spares the next frame this walk.
    seenStamp_ = now;
    return true;
}

ChunkBatcher::Batch& ChunkBatcher::batchFor(const Key& key, engine::Transform& parent) {
    Batch& batch = batches_[key];
    if (!batch.object) {
        engine::GameObject& object = engine::GameObject::create("Chunk batch");
        // With no offset from the parent, the batch shares the space of its members' local
        // matrices.
        object.transform().setParent(&parent, false);
        object.setLayer(gameObject().layer());
        batch.mesh = std::make_shared<engine::Mesh>("Chunk batch");
        object.addComponent<engine::MeshFilter>(batch.mesh);
        object.addComponent<engine::MeshRenderer>();
        batch.object = object;
        // Zero marks the new, empty mesh as stale.
        batch.signature = 0;
    }
    return batch;
}

void ChunkBatcher::Refresh() {
    // The raw pointers gathered here are used only within this call, so each regroup drops and
    // refills them.
    for (auto& [key, batch] : batches_) {
        batch.members.clear();
        batch.renderers.clear();
        batch.pending = 0;
    }
    const float cell = cellSize > 0 ? cellSize : 16.0f;
    seen_.clear();
    undrawn_.clear();
    // Taken before batch objects are made or removed: those moves count too, and the next look
    // then goes by the chunks themselves.
    seenStamp_ = StampNow();
    for (Chunk* chunk : gameObject().getComponentsInChildren<Chunk>()) {
        auto* renderer = chunk->gameObject().getComponent<engine::MeshRenderer>();
        if (!renderer || !chunk->mesh()) {
            undrawn_.emplace_back(chunk);
            continue;
        }
        seen_.push_back({engine::Ref<Chunk>(chunk), parentId(*chunk), chunk->mesh()->uid(), chunk->mesh()->version(),
                         chunk->activated});
        if (chunk->activated) {
            // Its batch had switched this off; left out of the members below, it also changes the
            // batch's hash.
            renderer->setEnabled(true);
            continue;
        }
        engine::Transform* parent = chunk->transform().parent();
        if (!parent) continue;
        // Floor, not truncation, keeps cells even across zero: with cell 16, x = -3 gives -1, 3
        // gives 0 and 35 gives 2.
        const glm::vec3 at = glm::floor(chunk->transform().localPosition() / cell);
        const Key key{parent->instanceId(), static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.z)};
        Batch& batch = batchFor(key, *parent);
        // The first member's material draws the whole batch.
        if (batch.members.empty())
            if (auto* drawn = batch.object->getComponent<engine::MeshRenderer>();
                drawn && drawn->sharedMaterial() != renderer->sharedMaterial())
                drawn->setSharedMaterial(renderer->sharedMaterial());
        batch.members.push_back(&chunk->gameObject());
        batch.renderers.push_back(renderer);
        // Only ids and the mesh version are hashed, so a chunk must hold still against its parent
        // between rebuilds.
        batch.pending = mix(mix(mix(batch.pending, chunk->instanceId()), chunk->mesh()->uid()),
                            chunk->mesh()->version());
    }
    std::size_t combined = 0;
    const auto budget = static_cast<std::size_t>(std::max(verticesPerFrame, 0));
    settled_ = true;
    for (auto it = batches_.begin(); it != batches_.end();) {
        Batch& batch = it->second;
        if (batch.members.empty()) {
            if (batch.object) engine::destroy(*batch.object);
            it = batches_.erase(it);
            continue;
        }
        bool current = batch.pending == batch.signature;
        // With a budget of 16000 and stale batches of 9000, 9000 and 4000 vertices, the first two
        // are rebuilt and the third waits.
        if (!current && (combined == 0 || combined < budget)) {
            Rebuild(batch);
            // At least one, so an empty mesh still ends the first-batch exception.
            combined += std::max<std::size_t>(batch.mesh->vertexCount(), 1);
            current = true;
        }
        settled_ = settled_ && current;
        Show(batch, current);
        ++it;
    }
}

void ChunkBatcher::Rebuild(Batch& batch) {
    batch.signature = batch.pending;
    engine::Mesh& mesh = *batch.mesh;
    mesh.clear();
    for (const engine::GameObject* member : batch.members)
        if (const auto* filter = member->getComponent<engine::MeshFilter>(); filter && filter->mesh())
            mesh.append(*filter->mesh(), member->transform().localMatrix());
}

// A batch whose mesh is out of date is hidden and its chunks draw themselves.
void ChunkBatcher::Show(Batch& batch, bool combined) {
    if (auto* drawn = batch.object->getComponent<engine::MeshRenderer>()) drawn->setEnabled(combined);
    for (engine::MeshRenderer* renderer : batch.renderers) renderer->setEnabled(!combined);
}

void ChunkBatcher::onDestroy() {
    // Batches hang under the chunks' parents, so they are removed here rather than left to this
    // object's own end.
    for (auto& [key, batch] : batches_)
        if (batch.object) engine::destroy(*batch.object);
    batches_.clear();
    seen_.clear();
    undrawn_.clear();
    settled_ = false;
}

ENGINE_COMPONENT(ChunkBatcher, "ChunkBatcher");
