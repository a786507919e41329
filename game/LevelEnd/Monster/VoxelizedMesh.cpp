#include "LevelEnd/Monster/VoxelizedMesh.h"

#include "LevelEnd/Attacks/MonsterLimbAnimation.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/ChunkBatcher.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Monster/QuantityBar.h"
#include "LevelEnd/Monster/VoxelizeUtils.h"
#include "LevelEnd/Setup/RotationParent.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "VoxelData/MonsterDocumentReader.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/content/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fracture/AnchorZone.h"
#include "engine/fracture/FractureRoot.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <fmt/format.h>

#include <map>

using Quirn::Common::GameManager;
using Quirn::Common::MonsterData;
using Quirn::Common::MonsterDocumentReader;
using Quirn::Common::SaveLoadSystem;

void VoxelizedMesh::describe(engine::Fields<VoxelizedMesh>& f) {
    f.field("xCoordinates", &VoxelizedMesh::xCoordinates);
    f.field("yCoordinates", &VoxelizedMesh::yCoordinates);
    f.field("textureWidht", &VoxelizedMesh::textureWidht);
    f.field("textureHeight", &VoxelizedMesh::textureHeight);
    f.field("generate", &VoxelizedMesh::generate);
    f.field("bounds", &VoxelizedMesh::bounds);
    f.field("monsterName", &VoxelizedMesh::monsterName);
    f.field("healthBar", &VoxelizedMesh::healthBar);
    f.field("healthBarPosition", &VoxelizedMesh::healthBarPosition);
    f.field("seperateVoxelModel", &VoxelizedMesh::seperateVoxelModel);
    f.field("scale", &VoxelizedMesh::scale);
    f.field("HalfSize", &VoxelizedMesh::HalfSize);
    f.field("layerMask", &VoxelizedMesh::layerMask);
    f.field("particle", &VoxelizedMesh::particle);
    f.field("unyieldCenter", &VoxelizedMesh::unyieldCenter);
    f.field("unyieldSize", &VoxelizedMesh::unyieldSize);
    f.field("voxelsPerFrame", &VoxelizedMesh::voxelsPerFrame);
    f.field("progressBar", &VoxelizedMesh::progressBar);
    f.field("chunkMass", &VoxelizedMesh::chunkMass);
    f.field("palette", &VoxelizedMesh::palette);
}

void VoxelizedMesh::onStart() {
    // The save file is read whatever happens next (a forced generation ignores it).
    std::optional<MonsterData> saved = SaveLoadSystem::LoadMonster(monsterName);
    limbs.clear();
    for (MonsterLimbAnimation* limb : gameObject().getComponentsInChildren<MonsterLimbAnimation>(true)) limbs.emplace_back(limb);
    if (generate) {
        startRoutine(GenerateChunks());
        return;
    }
    if (saved) {
        startRoutine(LoadMonster(std::move(*saved)));
        return;
    }
    const GameManager& game = *GameManager::Instance();
    const std::shared_ptr<engine::TextAsset> stock = game._monster ? game._monster->jsonFile : nullptr;
    std::optional<MonsterData> document;
    if (stock) {
        Quirn::Common::MonsterDocumentError error;
        document = MonsterDocumentReader::read(stock->text(), &error);
        if (!document && !error.empty())
            engine::log::error("Monster document '{}' is damaged: {}", stock->name(), error.describe());
    }
    if (document) startRoutine(LoadMonster(std::move(*document)));
    else startRoutine(GenerateChunks());
}

glm::vec3 VoxelizedMesh::PointToPosition(const glm::ivec3& point) const {
    const float h = HalfSize;
    const glm::vec3 local = glm::vec3(h) + 2.0f * h * glm::vec3(point);
    return transform().transformPoint(local) + LocalOrigin;
}

glm::vec2 VoxelizedMesh::ConvertPixelsToUVCoordinates(int x, int y, int textureWidth, int textureHeight) {
    return {static_cast<float>(x) / static_cast<float>(textureWidth), static_cast<float>(y) / static_cast<float>(textureHeight)};
}

std::shared_ptr<engine::Material> VoxelizedMesh::SharedMaterial() const {
    if (const auto* renderer = gameObject().getComponent<engine::MeshRenderer>(); renderer && renderer->sharedMaterial())
        return renderer->sharedMaterial();
    if (!palette) return nullptr;
    static std::map<const engine::Texture*, std::shared_ptr<engine::Material>> made;
    auto& material = made[palette.get()];
    if (!material) {
        material = engine::Material::create(engine::Color::white(), engine::ShaderKind::Lit);
        material->name = "MonsterVoxels";
        material->texture = palette;
        material->vertexColors = true; // the face shading
        material->fog = false;         // the monster is the fight's subject: it stays bright at any distance
    }
    return material;
}

Monster& VoxelizedMesh::CreateRoot() {
    engine::GameObject& root = engine::GameObject::create(monsterName);
    root.setLayer(kMonsterLayer);
    return root.addComponent<Monster>();
}

engine::GameObject& VoxelizedMesh::CreateChunkObject(Monster& monster, const std::string& name) {
    engine::GameObject& object = engine::GameObject::create(name);
    object.transform().setParent(&monster.transform(), false);
    Chunk& chunk = object.addComponent<Chunk>();
    chunk.mat = SharedMaterial();
    chunk.particle = particle;
    chunks.emplace_back(object);
    return object;
}

void VoxelizedMesh::FinishChunk(Monster& monster, engine::GameObject& chunkObject) {
    chunkObject.setLayer(kMonsterLayer);
    monster.IncreaseChunkCount();
    chunkObject.getComponent<Chunk>()->chunkActivated.add(monster, [&monster] { monster.ChunkActivated(); });
}

void VoxelizedMesh::GiveHealthBar(Monster& monster) {
    if (!healthBar) return;
    const glm::vec3 at = healthBarPosition ? healthBarPosition->position() : transform().position();
    monster.healthBar = engine::instantiate(healthBar, at, engine::math::identity());
}

void VoxelizedMesh::RemoveOwnMeshCollider() {
    if (auto* own = gameObject().getComponent<engine::MeshCollider>()) engine::destroy(*own);
}

// Fracture set-up, first step: the rigid on the root, its pieces frozen until freed by a call, an
// impact or the loss of their hold on the anchored pieces.
engine::FractureRoot& VoxelizedMesh::AddRigid(engine::GameObject& root) {
    auto& rigid = root.addComponent<engine::FractureRoot>();
    rigid.activateByImpact = true;
    rigid.activateByConnectivity = true;
    rigid.fragmentMass = chunkMass;
    return rigid;
}

// The last steps: anchor what the zone overlaps, hand the monster its rigid and chunks, attach limbs.
void VoxelizedMesh::AnchorAndHandOver(Monster& monster, engine::FractureRoot& rigid) {
    engine::GameObject& root = monster.gameObject();
    std::vector<engine::GameObject*> made;
    for (const auto& chunk : chunks)
        if (chunk) made.push_back(chunk.get());
    monster.SetShardoRigid(rigid);
    monster.SetChunks(std::move(made), scale);
    AttachLimbs(root);
    if (!root.getComponent<ChunkBatcher>()) root.addComponent<ChunkBatcher>();
    monster.SetHealth();
}

void VoxelizedMesh::AttachLimbs(engine::GameObject& root) {
    for (const engine::Ref<MonsterLimbAnimation>& limb : limbs) {
        if (!limb) continue;
        engine::Transform& place = limb->transform();
        place.setParent(&root.transform());
        place.setRotation(engine::math::identity());
        RotationParent* gatherer = nullptr;
        for (engine::Transform* child : place.children())
            if ((gatherer = child->gameObject().getComponentInChildren<RotationParent>(true))) break;
        if (!gatherer) continue; // stays as it was, not enabled
        gatherer->SetParent();
        limb->setEnabled(true);
    }
}

void VoxelizedMesh::ShowProgress(float fraction) {
    if (!_progress && progressBar) {
        const glm::vec3 at = healthBarPosition ? healthBarPosition->position() : transform().position();
        engine::GameObject& bar = engine::instantiate(progressBar, at, engine::math::identity());
        _progress = bar.getComponentInChildren<QuantityBar>(true);
    }
    if (_progress) _progress->SetQuantity(fraction * _progress->maxQuantity);
}

void VoxelizedMesh::HideProgress() {
    if (_progress) engine::destroy(_progress->gameObject().transform().root().gameObject());
    _progress = nullptr;
}

engine::Routine VoxelizedMesh::LoadMonster(MonsterData monsterData) {
    if (!chunks.empty() || generated) {
        co_await engine::wait::nextFrame();
        monsterCreated.raise();
        engine::destroy(gameObject());
        co_return;
    }
    if (seperateVoxelModel) engine::destroy(*seperateVoxelModel);

    if (Monster* standing = engine::findObjectOfType<Monster>()) {
        GiveHealthBar(*standing);
        standing->SetHealth();
        co_await engine::wait::nextFrame();
        monsterLoaded.raise();
        engine::destroy(gameObject());
        co_return;
    }

    generated = true;
    Monster& monster = CreateRoot();
    const engine::Ref<Monster> alive(monster);
    const std::size_t totalVoxels = std::max<std::size_t>(monsterData.voxelCount(), 1);
    const int budget = std::max(voxelsPerFrame, 1);
    const bool showProgress = totalVoxels / static_cast<std::size_t>(budget) >= kProgressFrames;
    std::size_t built = 0;
    int thisFrame = 0;
    co_await engine::wait::nextFrame();
    for (std::size_t index = 0; index < monsterData.voxelData.size(); ++index) {
        if (!alive) co_return;
        Quirn::Common::MonsterDataVoxel& record = monsterData.voxelData[index];
        const int voxels = static_cast<int>(record.voxelData.size());
        if (thisFrame > 0 && thisFrame + voxels > budget) {
            if (showProgress) ShowProgress(static_cast<float>(built) / static_cast<float>(totalVoxels));
            co_await engine::wait::nextFrame();
            thisFrame = 0;
        }
        engine::GameObject& object = CreateChunkObject(monster, "Chunk " + std::to_string(index));
        Chunk& chunk = *object.getComponent<Chunk>();
        chunk.LoadChunk(std::move(record));
        // Colliders come with their chunks, so their hulls are made over the same frames.
        chunk.AddMeshCollider();
        FinishChunk(monster, object);
        thisFrame += voxels;
        built += static_cast<std::size_t>(voxels);
    }
    HideProgress();
    // The starting count survives damage: written once, by the first build.
    if (SaveLoadSystem::StoredChunkCount(monsterName) == 0)
        SaveLoadSystem::StoreChunkCount(monsterName, static_cast<int>(chunks.size()));

    co_await engine::wait::seconds(0.1);
    if (!alive) co_return;
    GiveHealthBar(monster);
    co_await engine::wait::seconds(0.1);
    if (!alive) co_return;
    engine::FractureRoot& rigid = AddRigid(monster.gameObject());
    RemoveOwnMeshCollider();
    rigid.initialise();
    monsterRigidReady.raise();
    co_await engine::wait::nextFrame();
    if (!alive) co_return;
    auto& zone = monster.gameObject().addComponent<engine::AnchorZone>(unyieldCenter, unyieldSize);
    co_await engine::wait::nextFrame(); // connectivity is the rigid's own setting
    co_await engine::wait::nextFrame();
    if (!alive) co_return;
    zone.anchorByOverlap(rigid);
    AnchorAndHandOver(monster, rigid);
    co_await engine::wait::nextFrame();
    monsterCreated.raise();
    engine::destroy(gameObject());
}

void VoxelizedMesh::TextureCenterVoxel(engine::GameObject& cube) {
    auto* filter = cube.getComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh() || xCoordinates.size() < 2 || yCoordinates.size() < 2 || textureWidht == 0 ||
        textureHeight == 0)
        return;
    const int x = xCoordinates[static_cast<std::size_t>(engine::Random::range(0, 2))];
    const int y = yCoordinates[static_cast<std::size_t>(engine::Random::range(0, 2))];
    // Its own copy: the authoring cubes share one mesh.
    auto textured = std::make_shared<engine::Mesh>(*filter->mesh());
    textured->uv.assign(textured->vertices.size(), ConvertPixelsToUVCoordinates(x, y + 20, textureWidht, textureHeight));
    filter->setMesh(std::move(textured));
}

engine::Routine VoxelizedMesh::GenerateChunks() {
    if (!chunks.empty() || generated) {
        co_await engine::wait::nextFrame();
        engine::guardedCall("saving a generated monster", [&] { SaveLoadSystem::SaveMonster(monsterName, _saveData); });
        monsterCreated.raise();
        if (seperateVoxelModel) engine::destroy(*seperateVoxelModel);
        engine::destroy(gameObject());
        co_return;
    }
    generated = true;
    if (Monster* standing = engine::findObjectOfType<Monster>()) engine::destroy(standing->gameObject());
    Monster& monster = CreateRoot();
    const engine::Ref<Monster> alive(monster);
    if (auto* shape = gameObject().getComponent<engine::MeshFilter>()) VoxelizeUtils::VoxelizeMesh(*shape);

    const float reach = 2.0f * HalfSize;
    int thisFrame = 0;
    for (const glm::ivec3& point : GridPoints) {
        // Several points a frame; a cube already taken this frame (its removal is still pending) is skipped.
        if (++thisFrame > std::max(voxelsPerFrame / 27, 1)) {
            co_await engine::wait::nextFrame();
            thisFrame = 1;
        }
        if (!alive) co_return;
        const glm::vec3 at = PointToPosition(point);
        std::vector<engine::Collider*> found;
        for (engine::Collider* collider : engine::Physics::overlapBox(at, glm::vec3(reach), engine::math::identity(), layerMask)) {
            engine::GameObject& cube = collider->gameObject();
            if (cube.isDestroyQueued() || &cube == &gameObject() || !cube.getComponent<engine::MeshFilter>()) continue;
            found.push_back(collider);
        }
        if (found.empty()) continue;
        engine::GameObject& object = CreateChunkObject(monster, fmt::format("({}, {}, {})", point.x, point.y, point.z));
        object.transform().setPosition(at);
        for (engine::Collider* collider : found) {
            engine::GameObject& cube = collider->gameObject();
            if (cube.name() == "center voxel") TextureCenterVoxel(cube);
            cube.transform().setParent(&object.transform());
        }
        Chunk& chunk = *object.getComponent<Chunk>();
        _saveData.push_back(chunk.StartChunk(scale));
        FinishChunk(monster, object);
    }
    co_await engine::wait::nextFrame(); // the chunks' meshes are combined
    if (!alive) co_return;
    for (const auto& chunk : chunks)
        if (chunk) chunk->getComponent<Chunk>()->AddMeshCollider();
    SaveLoadSystem::StoreChunkCount(monsterName, static_cast<int>(chunks.size()));
    GiveHealthBar(monster);

    co_await engine::wait::seconds(0.1);
    if (!alive) co_return;
    engine::FractureRoot& rigid = AddRigid(monster.gameObject());
    co_await engine::wait::seconds(0.1);
    if (!alive) co_return;
    RemoveOwnMeshCollider();
    rigid.initialise();
    monster.gameObject().addComponent<engine::AnchorZone>(unyieldCenter, unyieldSize).anchorByOverlap(rigid);
    AnchorAndHandOver(monster, rigid);
    // The chunks of a generated monster listen to their fragments too: without this none of them
    // would be pushed, pay, count against the health or let the monster collapse.
    monsterRigidReady.raise();

    co_await engine::wait::nextFrame();
    // The save keeps the voxels as the chunks hold them now.
    std::vector<std::vector<Quirn::Common::VoxelData>> lists;
    for (const auto& chunk : chunks)
        if (chunk) lists.push_back(chunk->getComponent<Chunk>()->voxelData);
    engine::guardedCall("saving a generated monster", [&] { SaveLoadSystem::SaveMonster(monsterName, std::move(lists)); });
    monsterCreated.raise();
    if (seperateVoxelModel) engine::destroy(*seperateVoxelModel);
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(VoxelizedMesh, "VoxelizedMesh");
