#pragma once
#include "VoxelData/MonsterData.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class ParticleSystem;
class TextAsset;
class Texture;
} // namespace engine

// A free-standing voxel wall in the fight: built from its voxel document (or generated from its
// shape) into chunks at the scene's top level that shots eat into but that never break away. No
// health, no coins, no save of its own; the component and its object go once the chunks stand.
class VoxelizedShield : public engine::Component {
public:
    static constexpr int kShieldLayer = 15;
    static constexpr int kPointsPerFrame = 64;

    std::shared_ptr<engine::TextAsset> jsonFile;
    glm::vec3 bounds{0.0f};
    engine::Ref<engine::ParticleSystem> particle;
    std::vector<glm::ivec3> GridPoints;
    engine::LayerMask layerMask = engine::Layers::kAllLayers;
    float HalfSize = 0.1f;
    glm::vec3 LocalOrigin{0.0f};
    float scale = 0.0f;
    engine::Ref<engine::GameObject> seperateVoxelModel;
    // The colour table of the document's voxels, when the object has no material of its own.
    std::shared_ptr<engine::Texture> palette;

    // A shield's chunks all stand (its voxels in all), for the run report and tests.
    static inline engine::OwnedEvent<VoxelizedShield, int> shieldBuiltEvent;

    static void describe(engine::Fields<VoxelizedShield>& f);

    engine::Routine LoadShield(Quirn::Common::MonsterData monsterData);
    engine::Routine GenerateChunks();
    glm::vec3 PointToPosition(const glm::ivec3& point) const;

protected:
    void onStart() override;

private:
    engine::GameObject& CreateChunk(const std::string& name);
    std::shared_ptr<engine::Material> SharedMaterial() const;
    engine::Routine FinishChunks();
    int VoxelCount() const;

    bool generated = false;
    std::vector<engine::Ref<engine::GameObject>> chunks;
    std::vector<std::vector<Quirn::Common::VoxelData>> _saveData;
};
