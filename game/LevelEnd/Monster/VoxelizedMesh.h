#pragma once
#include "VoxelData/MonsterData.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class FractureRoot;
class GameObject;
class Material;
class ParticleSystem;
class Template;
class TextAsset;
class Texture;
} // namespace engine

class Monster;
class MonsterLimbAnimation;
class QuantityBar;

// Builds the level's monster: from its save file or stock document (a root with one Chunk child per
// chunk, set up as a breakable whole anchored at its base), by generation from its shape and the
// authoring cube model, or, when the monster of an earlier level still stands, by giving that one a
// new health bar. Then it removes itself. A large monster is built over several frames, a slice of
// voxels each, with a progress bar where its health bar will be.
class VoxelizedMesh : public engine::Component {
public:
    // A build finished (and also when a second start finds one already made).
    static inline engine::OwnedEvent<VoxelizedMesh> monsterCreated;
    // The monster of an earlier level got its new health bar.
    static inline engine::OwnedEvent<VoxelizedMesh> monsterLoaded;
    // The fracture rigid of a new build is ready: chunks then listen to their fragments.
    static inline engine::OwnedEvent<VoxelizedMesh> monsterRigidReady;

    std::vector<int> xCoordinates{0, 1};
    std::vector<int> yCoordinates{0, 0};
    int textureWidht = 0;
    int textureHeight = 0;
    bool generate = false;
    glm::vec3 bounds{0.0f};
    std::string monsterName;
    std::shared_ptr<engine::Template> healthBar;
    engine::Ref<engine::Transform> healthBarPosition;
    engine::Ref<engine::GameObject> seperateVoxelModel;
    float scale = 0.0f;
    std::vector<glm::ivec3> GridPoints;
    float HalfSize = 0.1f;
    glm::vec3 LocalOrigin{0.0f};
    engine::LayerMask layerMask = engine::Layers::kAllLayers;
    engine::Ref<engine::ParticleSystem> particle;
    glm::vec3 unyieldCenter{5.0f, 10.0f, 30.0f};
    glm::vec3 unyieldSize{20.0f, 10.0f, 30.0f};
    // How many voxels one frame of a build takes on (a frame's chunks are built whole), and how many
    // chunks a frame of the fracture set-up takes on.
    int voxelsPerFrame = 3000;
    int fracturePiecesPerFrame = 600;
    // Shown while a build takes more than a few frames; none if empty.
    std::shared_ptr<engine::Template> progressBar;
    // A freed chunk's mass: the blast's impulse then lifts every chunk alike, a few units up.
    float chunkMass = 300.0f;
    // The colour table the voxels' texture coordinates look up, when the builder has no material of
    // its own: every monster built from it shares one lit material.
    std::shared_ptr<engine::Texture> palette;

    static constexpr int kMonsterLayer = 15;
    static constexpr int kProgressFrames = 3;
    static constexpr int kConnectivityReleasesPerFrame = 16;

    static void describe(engine::Fields<VoxelizedMesh>& f);

    engine::Routine LoadMonster(Quirn::Common::MonsterData monsterData);
    engine::Routine GenerateChunks();
    glm::vec3 PointToPosition(const glm::ivec3& point) const;
    static glm::vec2 ConvertPixelsToUVCoordinates(int x, int y, int textureWidth, int textureHeight);

    const std::vector<engine::Ref<engine::GameObject>>& Chunks() const { return chunks; }

protected:
    void onStart() override;

private:
    // Where a build's chunk records come from: a document already read, or one read as the build goes.
    class ChunkSource;
    class DocumentChunks;
    class StreamedChunks;

    engine::Routine BuildFrom(std::shared_ptr<ChunkSource> source);
    Monster& CreateRoot();
    engine::GameObject& CreateChunkObject(Monster& monster, const std::string& name);
    void FinishChunk(Monster& monster, engine::GameObject& chunkObject);
    engine::FractureRoot& AddRigid(engine::GameObject& root);
    void AnchorAndHandOver(Monster& monster, engine::FractureRoot& rigid);
    void AttachLimbs(engine::GameObject& root);
    void AttachMarks(engine::GameObject& root);
    void GiveHealthBar(Monster& monster);
    void RemoveOwnMeshCollider();
    void TextureCenterVoxel(engine::GameObject& cube);
    void ShowProgress(float fraction);
    void HideProgress();
    std::shared_ptr<engine::Material> SharedMaterial() const;

    bool generated = false;
    std::vector<engine::Ref<engine::GameObject>> chunks;
    std::vector<std::vector<Quirn::Common::VoxelData>> _saveData;
    std::vector<engine::Ref<MonsterLimbAnimation>> limbs;
    engine::Ref<QuantityBar> _progress;
};
