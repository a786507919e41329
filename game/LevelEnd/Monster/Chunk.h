#pragma once
#include "VoxelData/MonsterDataVoxel.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Mesh;
class ParticleSystem;
} // namespace engine

namespace Quirn::Common {
class CoinsManager;
class ObjectPool;
} // namespace Quirn::Common

// One breakable piece of a voxel monster (or shield): its voxel records and one mesh of the voxels
// still there. A hit switches off the voxels within the blast, sends them off as single-cube
// particles and rebuilds the mesh; then the piece's fragment is freed: it is pushed, pays 5 coins a
// second later and is gone five seconds after it broke away.
class Chunk : public engine::Component {
public:
    // Raised when any chunk breaks away: its world position and the voxels its last hit destroyed.
    static inline engine::OwnedEvent<Chunk, glm::vec3, int> chunkActivatedStatic;
    // A shield's chunk lost voxels to a blast: how many.
    static inline engine::OwnedEvent<Chunk, int> shieldHitStatic;

    std::vector<Quirn::Common::VoxelData> voxelData;
    std::shared_ptr<engine::Material> mat;
    engine::Ref<engine::ParticleSystem> particle;
    // Raised one frame after this chunk broke away (the monster counts its health from it).
    engine::Event<> chunkActivated;
    bool activated = false;
    // A shield's chunk: it never breaks away, so every blast eats into it (a monster's chunk takes
    // one, then goes), and it is removed once nothing of it is left.
    bool shield = false;

    // Only the first voxels of a chunk can be hit, as many as this.
    static constexpr int kHittableVoxels = 101;
    static constexpr int kParticlesPerFrame = 20;
    static constexpr float kExplosionForce = 1500.0f;
    static constexpr float kCoins = 5.0f;

    static void describe(engine::Fields<Chunk>& f);

    // Turns the child cubes a generator moved under this chunk into voxel records (they are removed at
    // the end of the frame) and returns the records.
    std::vector<Quirn::Common::VoxelData>& StartChunk(float scale);
    // Fills the chunk from a document's record, standing where its first voxel says, and builds the mesh.
    void LoadChunk(Quirn::Common::MonsterDataVoxel d);
    // A convex trigger collider on the chunk's current mesh, in place of any mesh collider it had.
    void AddMeshCollider();
    // A projectile's blast: the first call on a monster's chunk hits it, later ones do nothing; a
    // shield's chunk takes every one.
    void DestroyVoxel(const glm::vec3& pos, float radius);
    void CountDestroyedVoxels(const glm::vec3& pos, float radius);
    void StartDestroy(float radius);
    void SubscribeRigidActivation();
    void Activation();

    // Rebuilds the mesh from the active voxels now.
    void RebuildMesh();
    const std::shared_ptr<engine::Mesh>& mesh() const { return _mesh; }
    const std::shared_ptr<engine::Mesh>& hullMesh() const { return _hullMesh; }
    int ActiveVoxelCount() const;
    int DestroyedVoxels() const { return _destroyedVoxel; }

protected:
    void onCreate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine Combine();
    engine::Routine GenerateVoxels();
    engine::Routine CombineAfterDestroy();
    engine::Routine StartActivation();
    void EmitVoxelParticle(const Quirn::Common::VoxelData& voxel);
    void EnsureMesh();
    Quirn::Common::ObjectPool* VoxelPool();
    Quirn::Common::CoinsManager* Coins();

    int _count = 0;
    int _destroyedVoxel = 0;
    std::vector<int> indexCache;
    bool _hit = false;
    bool _subscribed = false;
    engine::Ref<Quirn::Common::ObjectPool> _objectPool;
    engine::Ref<Quirn::Common::CoinsManager> _coinsManager;
    std::shared_ptr<engine::Mesh> _mesh;
    // The points the trigger hull is made from: only the corners that can lie on it.
    std::shared_ptr<engine::Mesh> _hullMesh;
};
