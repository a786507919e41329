/*
 * Keeps a piece's voxel records and its drawn mesh in step through a blast and the break-away that
 * follows. A chunk is filled from child cubes or a stored record; a blast then marks records
 * inactive and starts a chain of routines: particles, remesh, then activation of the fragment.
 * That activation comes back through the subscribed event and runs the push, the coins and the
 * removal. Records are switched off, not erased, because the indices kept between frames point
 * into them. The mesher, the voxel buffer and the scene lookups are shared by all chunks.
 */
#include "LevelEnd/Monster/Chunk.h"

#include "LevelEnd/Monster/VoxelizedMesh.h"
#include "LevelEnd/Setup/RotationParent.h"
#include "Quirn/Coins/CoinsManager.h"
#include "Quirn/Contacts/ObjectPool.h"
#include "VoxelData/VoxelStaticData.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fracture/Fragment.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/voxel/VoxelChunkMesher.h"

#include <bit>
#include <map>

using Quirn::Common::MonsterDataVoxel;
using Quirn::Common::VoxelData;

namespace {

// Layer of the objects whose contact removes a chunk (water, seabed).
constexpr int kRemovingLayer = 6;

// Chunks are meshed one after another on the one game thread, so one mesher and its buffers serve all.
engine::VoxelChunkMesher& mesher() {
    static engine::VoxelChunkMesher shared(VoxelStaticData::kSize);
    return shared;
}

// The returned buffer is the shared static one, refilled by each call, so it must be used before
// the next.
std::vector<engine::ChunkVoxel>& activeVoxels(const std::vector<VoxelData>& records) {
    static std::vector<engine::ChunkVoxel> voxels;
    voxels.clear();
    for (const VoxelData& record : records)
        if (record.active) voxels.push_back({record.Position, record.colorUV()});
    return voxels;
}

// A component on the scene object with a tag. All the chunks of a monster ask for the same few and a
// search walks the whole scene (thousands of chunk objects), so the one found last serves while it is
// alive, active, still so tagged and in the current scene.
template <class T> class TaggedLookup {
public:
    // Only a view is kept, so the tag must outlive the lookup; the string literals passed below
    // do.
    explicit TaggedLookup(std::string_view tag) : tag_(tag) {}
    T* find() {
        T* held = found_.get();
        if (!held || !held->gameObject().activeInHierarchy() || !held->gameObject().compareTag(tag_) ||
            &held->world() != &engine::World::current()) {
            engine::GameObject* tagged = engine::GameObject::findWithTag(tag_);
            held = tagged ? tagged->getComponent<T>() : nullptr;
            // A miss is kept as null, which makes the next call search again.
            found_.reset(held);
        }
        return held;
    }

private:
    std::string_view tag_;
    engine::Ref<T> found_;
};

Quirn::Common::ObjectPool* voxelPool() {
    static TaggedLookup<Quirn::Common::ObjectPool> lookup("VoxelPool");
    return lookup.find();
}

Quirn::Common::CoinsManager* chunkCoins() {
    static TaggedLookup<Quirn::Common::CoinsManager> lookup("CoinsManager");
    return lookup.find();
}

// One cube for a destroyed voxel's particle, shared by every particle of that colour.
std::shared_ptr<engine::Mesh> particleMesh(glm::vec2 uv) {
    static std::map<std::uint64_t, std::shared_ptr<engine::Mesh>> made;
    // The key is the bits of both floats, so only bitwise equal colours share a cube; a new key
    // starts with a null mesh that is filled below.
    auto& mesh = made[std::bit_cast<std::uint64_t>(uv)];
    if (!mesh) {
        mesh = std::make_shared<engine::Mesh>("VoxelParticle");
        const engine::ChunkVoxel cube{glm::vec3(0.0f), uv};
        mesher().build(std::span(&cube, 1), *mesh);
    }
    return mesh;
}

} // namespace

void Chunk::describe(engine::Fields<Chunk>& f) {
    f.field("mat", &Chunk::mat);
    f.field("particle", &Chunk::particle);
    f.field("activated", &Chunk::activated);
}

void Chunk::onCreate() {
    VoxelizedMesh::monsterRigidReady.add(*this, [this] { SubscribeRigidActivation(); });
}

// The pool and the coins are found when first needed, not when the chunk starts: a monster's chunks
// all start during its build.
Quirn::Common::ObjectPool* Chunk::VoxelPool() {
    if (!_objectPool) _objectPool.reset(voxelPool());
    return _objectPool.get();
}

Quirn::Common::CoinsManager* Chunk::Coins() {
    if (!_coinsManager) _coinsManager.reset(chunkCoins());
    return _coinsManager.get();
}

// Makes the two meshes once and hands the drawn one to the filter, so later rebuilds refill the
// same objects. An existing renderer keeps its own material.
void Chunk::EnsureMesh() {
    if (_mesh) return;
    _mesh = std::make_shared<engine::Mesh>("Chunk");
    _hullMesh = std::make_shared<engine::Mesh>("Chunk hull");
    engine::GameObject& object = gameObject();
    auto* filter = object.getComponent<engine::MeshFilter>();
    if (!filter) filter = &object.addComponent<engine::MeshFilter>();
    filter->setMesh(_mesh);
    if (!object.getComponent<engine::MeshRenderer>()) object.addComponent<engine::MeshRenderer>(mat);
}

void Chunk::RebuildMesh() {
    EnsureMesh();
    mesher().build(activeVoxels(voxelData), *_mesh);
    // The hull points belong to the mesher's last build, so they are read before another chunk can
    // use it. Without a merge the hull takes every mesh vertex instead.
    mesher().hullPoints(_hullMesh->vertices);
    if (!mesher().lastBuildMerged()) _hullMesh->vertices = _mesh->vertices;
    // The vertices were written directly, so the change has to be announced by hand.
    _hullMesh->markChanged();
}

int Chunk::ActiveVoxelCount() const {
    return static_cast<int>(std::count_if(voxelData.begin(), voxelData.end(), [](const VoxelData& v) { return v.active; }));
}

// Each cube's colour is the first UV of its mesh. Removal of the cubes waits for the end of the
// frame, so the combined mesh is built a frame later.
std::vector<VoxelData>& Chunk::StartChunk(float) {
    const glm::vec3 here = transform().position();
    for (engine::MeshFilter* filter : gameObject().getComponentsInChildren<engine::MeshFilter>()) {
        // The search includes the chunk's own object, which must not become a voxel or be
        // destroyed.
        if (&filter->gameObject() == &gameObject()) continue;
        const engine::Mesh* cube = filter->mesh().get();
        const glm::vec2 uv = cube && !cube->uv.empty() ? cube->uv.front() : VoxelData::kDefaultUV;
        voxelData.emplace_back(here, filter->transform().localPosition(), std::vector<glm::vec2>{uv}, true);
        engine::destroy(filter->gameObject());
    }
    _count = static_cast<int>(voxelData.size());
    startRoutine(Combine());
    return voxelData;
}

void Chunk::LoadChunk(MonsterDataVoxel d) {
    voxelData = std::move(d.voxelData);
    // An empty record leaves the chunk where it stands.
    if (!voxelData.empty()) transform().setPosition(voxelData.front().ParentPosition);
    _count = static_cast<int>(voxelData.size());
    // Meshed at once rather than a frame later: the builder spreads chunks over frames itself.
    RebuildMesh();
}

engine::Routine Chunk::Combine() {
    co_await engine::wait::nextFrame();
    RebuildMesh();
}

void Chunk::AddMeshCollider() {
    EnsureMesh();
    // Removed at once, so the old hull does not sit beside the new one until the frame ends.
    for (engine::MeshCollider* old : gameObject().getComponents<engine::MeshCollider>()) engine::destroyImmediate(*old);
    auto& collider = gameObject().addComponent<engine::MeshCollider>(_hullMesh, true);
    collider.setTrigger(true);
}

void Chunk::DestroyVoxel(const glm::vec3& pos, float radius) {
    if (_hit && !shield) return;
    _hit = true;
    CountDestroyedVoxels(pos, radius);
}

// Records in reach are first gathered, then switched off. With nothing in reach the routine still
// starts, so the chunk's fragment is freed all the same.
void Chunk::CountDestroyedVoxels(const glm::vec3& pos, float radius) {
    _destroyedVoxel = 0;
    const engine::Transform& place = transform();
    // Of 300 voxels only indices 0 to 100 are tested; a chunk of 40 is tested whole.
    const int reach = std::min(static_cast<int>(voxelData.size()), kHittableVoxels);
    for (int i = 0; i < reach; ++i) {
        const VoxelData& voxel = voxelData[static_cast<std::size_t>(i)];
        // With radius 2, a voxel at distance 2 stays and one at 1.9 goes.
        if (!voxel.active || glm::distance(place.transformPoint(voxel.Position), pos) >= radius) continue;
        indexCache.push_back(i);
        ++_destroyedVoxel;
    }
    const glm::vec3 here = place.position();
    for (int index : indexCache) {
        VoxelData& voxel = voxelData[static_cast<std::size_t>(index)];
        // Position and UV are carried over, as the particle routine still reads them after the
        // voxel is off.
        voxel = VoxelData(here, voxel.Position, std::move(voxel.UV), false);
    }
    if (shield && _destroyedVoxel > 0) shieldHitStatic.raise(_destroyedVoxel);
    startRoutine(GenerateVoxels());
}

void Chunk::StartDestroy(float) { startRoutine(GenerateVoxels()); }

engine::Routine Chunk::GenerateVoxels() {
    for (std::size_t i = 0; i < indexCache.size(); ++i) {
        // The first group waits too: 45 voxels go out over three frames, with waits before indices
        // 0, 20 and 40.
        if (i % kParticlesPerFrame == 0) co_await engine::wait::nextFrame();
        EmitVoxelParticle(voxelData[static_cast<std::size_t>(indexCache[i])]);
    }
    indexCache.clear();
    startRoutine(CombineAfterDestroy());
}

void Chunk::EmitVoxelParticle(const VoxelData& voxel) {
    Quirn::Common::ObjectPool* pool = VoxelPool();
    if (!pool) return;
    engine::GameObject* pooled = pool->GetPooledObject();
    if (!pooled) return; // the pool is spent: this voxel goes without its particle
    auto* system = pooled->getComponentInChildren<engine::ParticleSystem>(true);
    if (!system) return;
    pooled->transform().setPosition(transform().position() + voxel.Position);
    system->renderMode = engine::ParticleRenderMode::Mesh;
    if (auto* renderer = gameObject().getComponent<engine::MeshRenderer>()) system->material = renderer->sharedMaterial();
    system->particleMesh = particleMesh(voxel.colorUV());
    pooled->setActive(true);
    system->emit(1);
}

engine::Routine Chunk::CombineAfterDestroy() {
    // The remesh is awaited first, so the hole shows before the piece breaks away.
    co_await Combine();
    // A shield's chunk shot away entirely no longer stops shots with an empty hull.
    if (shield && ActiveVoxelCount() == 0) {
        engine::destroy(gameObject());
        co_return;
    }
    co_await engine::wait::seconds(0.1);
    // Activating raises the event that Activation listens to; an object without a fragment stays
    // put.
    if (auto* fragment = gameObject().getComponent<engine::Fragment>()) fragment->activate();
}

void Chunk::SubscribeRigidActivation() {
    if (_subscribed) return;
    auto* fragment = gameObject().getComponent<engine::Fragment>();
    // Returning without the flag set lets a later ready event try again.
    if (!fragment) return;
    _subscribed = true;
    fragment->activation.add(*this, [this] { Activation(); });
}

void Chunk::Activation() { startRoutine(StartActivation()); }

engine::Routine Chunk::StartActivation() {
    if (activated) co_return;
    const glm::vec3 here = transform().position();
    if (auto* body = gameObject().getComponent<engine::Rigidbody>())
        body->addExplosionForce(kExplosionForce, here, 1.0f, 1.0f, engine::ForceMode::Impulse);
    chunkActivatedStatic.raise(here, _destroyedVoxel);
    // Set before the first wait, so a second activation ends at the check above.
    activated = true;
    // Out of a limb's hierarchy, so the limb's motion no longer carries it.
    engine::Transform* parent = transform().parent();
    // The new parent is three levels up from the chunk, or the scene root when the hierarchy is
    // shallower.
    if (parent && parent->gameObject().getComponentInParent<RotationParent>(true)) {
        engine::Transform* grandparent = parent->parent();
        transform().setParent(grandparent ? grandparent->parent() : nullptr);
    }
    co_await engine::wait::nextFrame();
    chunkActivated.raise();
    co_await engine::wait::seconds(1.0);
    // Without a manager the coins are skipped, and the removal still follows.
    if (Quirn::Common::CoinsManager* coins = Coins()) coins->AddCoins(kCoins);
    co_await engine::wait::seconds(4.0);
    engine::destroy(gameObject());
}

void Chunk::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->layer() == kRemovingLayer) engine::destroy(gameObject());
}

ENGINE_COMPONENT(Chunk, "Chunk");
