/*
 * Builds a wall of voxel chunks over several frames, then removes its own object. onStart picks
 * the route: a readable document goes to LoadShield, otherwise GenerateChunks samples the shape
 * and saves the result. Both routes make their objects through CreateChunk and finish in
 * FinishChunks, which adds colliders and raises the built event. The chunks are separate objects
 * and not children of this one, so they remain when it is destroyed.
 */
#include "LevelEnd/Shield/VoxelizedShield.h"

#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/VoxelMaterial.h"
#include "LevelEnd/Monster/VoxelizeUtils.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "VoxelData/MonsterDocumentReader.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <fmt/format.h>

using Quirn::Common::MonsterData;
using Quirn::Common::SaveLoadSystem;
using Quirn::Common::VoxelFileKind;

ENGINE_COMPONENT(VoxelizedShield, "VoxelizedShield");

void VoxelizedShield::describe(engine::Fields<VoxelizedShield>& f) {
    f.field("jsonFile", &VoxelizedShield::jsonFile);
    f.field("bounds", &VoxelizedShield::bounds);
    f.field("particle", &VoxelizedShield::particle);
    f.field("GridPoints", &VoxelizedShield::GridPoints);
    f.field("layerMask", &VoxelizedShield::layerMask);
    f.field("HalfSize", &VoxelizedShield::HalfSize);
    f.field("LocalOrigin", &VoxelizedShield::LocalOrigin);
    f.field("scale", &VoxelizedShield::scale);
    f.field("seperateVoxelModel", &VoxelizedShield::seperateVoxelModel);
    f.field("palette", &VoxelizedShield::palette);
}

void VoxelizedShield::onStart() {
    // Out of whatever holds it (a monster's set-up goes when the monster stands), so its build runs on.
    transform().setParent(nullptr, true);
    // Stays empty for a missing document and for a damaged one, so a damaged file is logged and
    // the shield is generated instead.
    std::optional<MonsterData> document;
    if (jsonFile) {
        Quirn::Common::MonsterDocumentError error;
        document = Quirn::Common::MonsterDocumentReader::read(jsonFile->text(), &error);
        if (!document) engine::log::error("Shield document '{}' is damaged: {}", jsonFile->name(), error.describe());
    }
    if (document) startRoutine(LoadShield(std::move(*document)));
    else startRoutine(GenerateChunks());
}

glm::vec3 VoxelizedShield::PointToPosition(const glm::ivec3& point) const {
    return VoxelizeUtils::PointToPosition(transform(), LocalOrigin, HalfSize, point);
}

// The object's own material wins; the palette is used only when there is no renderer or its
// material is unset.
std::shared_ptr<engine::Material> VoxelizedShield::SharedMaterial() const {
    if (const auto* renderer = gameObject().getComponent<engine::MeshRenderer>(); renderer && renderer->sharedMaterial())
        return renderer->sharedMaterial();
    return VoxelMaterial::ForPalette(palette);
}

// Makes an empty chunk with its settings in place; the caller then fills it through LoadChunk or
// StartChunk and sets its layer.
engine::GameObject& VoxelizedShield::CreateChunk(const std::string& name) {
    engine::GameObject& object = engine::GameObject::create(name);
    Chunk& chunk = object.addComponent<Chunk>();
    chunk.shield = true;
    chunk.mat = SharedMaterial();
    chunk.particle = particle;
    chunks.emplace_back(object);
    return object;
}

int VoxelizedShield::VoxelCount() const {
    int voxels = 0;
    // A chunk destroyed since it was made leaves an empty Ref, which is passed over.
    for (const auto& chunk : chunks)
        if (chunk) voxels += chunk->getComponent<Chunk>()->ActiveVoxelCount();
    return voxels;
}

// Takes the document by value, because the routine goes on reading it in later frames, after
// onStart has returned.
engine::Routine VoxelizedShield::LoadShield(MonsterData monsterData) {
    // A shield already built or being loaded is not built again; the object just goes a frame
    // later.
    if (!chunks.empty() || generated) {
        co_await engine::wait::nextFrame();
        engine::destroy(gameObject());
        co_return;
    }
    if (seperateVoxelModel) engine::destroy(*seperateVoxelModel);
    // Set before the first wait, so a second call arriving while the chunks are still loading
    // takes the early exit above.
    generated = true;
    for (std::size_t i = 0; i < monsterData.voxelData.size(); ++i) {
        // Spreads the work at one chunk a frame: 12 chunks take 12 frames.
        co_await engine::wait::nextFrame();
        engine::GameObject& object = CreateChunk(fmt::format("{} chunk {}", gameObject().name(), i));
        object.getComponent<Chunk>()->LoadChunk(std::move(monsterData.voxelData[i]));
        object.setLayer(kShieldLayer);
    }
    co_await FinishChunks();
    engine::destroy(gameObject());
}

// Called once the chunks are filled, and awaited by both routes before they destroy the object.
engine::Routine VoxelizedShield::FinishChunks() {
    for (const auto& chunk : chunks)
        if (chunk) chunk->getComponent<Chunk>()->AddMeshCollider();
    co_await engine::wait::seconds(0.1);
    co_await engine::wait::seconds(0.1);
    // The object's own collider stays until the chunks have been given theirs, so the wall is not
    // left without one in between.
    if (auto* own = gameObject().getComponent<engine::MeshCollider>()) engine::destroy(*own);
    co_await engine::wait::nextFrame();
    // Raised while this component still exists, since the callers destroy the object only after
    // this routine returns.
    shieldBuiltEvent.raise(VoxelCount());
}

engine::Routine VoxelizedShield::GenerateChunks() {
    if (chunks.empty() && !generated) {
        const VoxelizeUtils::Grid grid{bounds, HalfSize, layerMask};
        VoxelizeUtils::SampleShape(gameObject(), grid, LocalOrigin, GridPoints);
        int thisFrame = 0;
        for (const glm::ivec3& point : GridPoints) {
            // The counter rises for empty points too, so it limits points examined, not chunks
            // made. Waits fall before points 0, 64, 128 and so on: 200 points take four.
            if (thisFrame++ % kPointsPerFrame == 0) co_await engine::wait::nextFrame();
            const glm::vec3 at = PointToPosition(point);
            const std::vector<engine::GameObject*> cubes = VoxelizeUtils::CubesAround(at, grid, gameObject());
            // A point with no cubes around it gets no chunk and no entry in the saved data.
            if (cubes.empty()) continue;
            engine::GameObject& object = CreateChunk(fmt::format("({}, {}, {})", point.x, point.y, point.z));
            // Placed before the cubes are attached; moving it afterwards would carry them along.
            object.transform().setPosition(at);
            for (engine::GameObject* cube : cubes) cube->transform().setParent(&object.transform());
            // Adds one entry per chunk, in the order the chunks are made.
            _saveData.push_back(object.getComponent<Chunk>()->StartChunk(scale));
            object.setLayer(kShieldLayer);
        }
        co_await engine::wait::nextFrame(); // the chunks' meshes are combined
        co_await FinishChunks();
    }
    // Kept with the shields, apart from the monsters' files, under a name made safe for a file.
    engine::guardedCall("saving a generated shield",
                        [&] { SaveLoadSystem::SaveMonster(gameObject().name(), _saveData, VoxelFileKind::Shield); });
    if (seperateVoxelModel) engine::destroy(*seperateVoxelModel);
    engine::destroy(gameObject());
}
