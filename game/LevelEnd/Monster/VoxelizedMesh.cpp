#include "LevelEnd/Monster/VoxelizedMesh.h"

#include "LevelEnd/Attacks/MonsterLimbAnimation.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/ChunkBatcher.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Monster/QuantityBar.h"
#include "LevelEnd/Monster/VoxelMaterial.h"
#include "LevelEnd/Monster/VoxelizeUtils.h"
#include "LevelEnd/Setup/RotationParent.h"
#include "LevelEnd/ShotFeedback/MultiplierPosition.h"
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
#include "engine/physics/ColliderGroup.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <fmt/format.h>

#include <map>

using Quirn::Common::GameManager;
using Quirn::Common::MonsterData;
using Quirn::Common::MonsterDocumentReader;
using Quirn::Common::SaveLoadSystem;

// Lets BuildFrom treat a document in memory and a streamed one alike. After each next() the caller
// must ask takeRestart(), even when next() returned false, and only then use the record or stop.
class VoxelizedMesh::ChunkSource {
public:
    virtual ~ChunkSource() = default;
    // False at the end of the records, or on a fault (then `failed` is set and the fault logged).
    virtual bool next(Quirn::Common::MonsterDataVoxel& chunk, bool& failed) = 0;
    // The chunks given so far are void: the document named its chunk list again.
    virtual bool takeRestart() { return false; }
    // How far through its records it is, 0 to 1.
    virtual float progress() const = 0;
    // Voxels in all, or an estimate.
    virtual std::size_t voxels() const = 0;
};

class VoxelizedMesh::DocumentChunks final : public ChunkSource {
public:
    // The voxels are counted up front because next() moves the records out one by one. The count
    // reads document_, not the moved-from parameter, so document_ has to stay declared before
    // voxels_.
    explicit DocumentChunks(MonsterData document) : document_(std::move(document)), voxels_(document_.voxelCount()) {}
    bool next(Quirn::Common::MonsterDataVoxel& chunk, bool&) override {
        if (next_ >= document_.voxelData.size()) return false;
        chunk = std::move(document_.voxelData[next_++]);
        return true;
    }
    float progress() const override {
        // An empty list counts as finished, which also avoids dividing by zero.
        return document_.voxelData.empty() ? 1.0f : static_cast<float>(next_) / static_cast<float>(document_.voxelData.size());
    }
    std::size_t voxels() const override { return voxels_; }

private:
    MonsterData document_;
    std::size_t voxels_;
    std::size_t next_ = 0;
};

// The stock document read a chunk at a time, so a large one does not stall the frame it starts in.
class VoxelizedMesh::StreamedChunks final : public ChunkSource {
public:
    explicit StreamedChunks(std::shared_ptr<engine::TextAsset> text)
        : text_(std::move(text)), stream_(text_->text()) {}
    bool next(Quirn::Common::MonsterDataVoxel& chunk, bool& failed) override {
        const auto step = stream_.next(chunk);
        if (step == Stream::Step::Failed) {
            failed = true;
            engine::log::error("Monster document '{}' is damaged: {}", text_->name(), stream_.error().describe());
        }
        return step == Stream::Step::Chunk;
    }
    bool takeRestart() override { return stream_.takeRestart(); }
    float progress() const override {
        return text_->text().empty() ? 1.0f : static_cast<float>(stream_.position()) / static_cast<float>(text_->text().size());
    }
    // The game's own documents take about this many bytes a voxel.
    std::size_t voxels() const override { return text_->text().size() / 150; }
    bool empty() const { return stream_.empty(); }

private:
    using Stream = MonsterDocumentReader::Stream;
    // Must stay declared before stream_, whose construction reads the text through this pointer.
    std::shared_ptr<engine::TextAsset> text_;
    Stream stream_;
};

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
    f.field("fracturePiecesPerFrame", &VoxelizedMesh::fracturePiecesPerFrame);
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
    const std::shared_ptr<engine::TextAsset> stock = game._monster ? game._monster->VoxelText() : nullptr;
    auto streamed = stock ? std::make_shared<StreamedChunks>(stock) : nullptr;
    if (streamed && !streamed->empty()) startRoutine(BuildFrom(std::move(streamed)));
    else startRoutine(GenerateChunks());
}

glm::vec3 VoxelizedMesh::PointToPosition(const glm::ivec3& point) const {
    return VoxelizeUtils::PointToPosition(transform(), LocalOrigin, HalfSize, point);
}

glm::vec2 VoxelizedMesh::ConvertPixelsToUVCoordinates(int x, int y, int textureWidth, int textureHeight) {
    // Converted to float before dividing, as integer division would give 0 for every pixel inside
    // the texture: pixel 32 of 128 is 0.25. The sizes must not be zero, which TextureCenterVoxel
    // checks.
    return {static_cast<float>(x) / static_cast<float>(textureWidth), static_cast<float>(y) / static_cast<float>(textureHeight)};
}

std::shared_ptr<engine::Material> VoxelizedMesh::SharedMaterial() const {
    if (const auto* renderer = gameObject().getComponent<engine::MeshRenderer>(); renderer && renderer->sharedMaterial())
        return renderer->sharedMaterial();
    return VoxelMaterial::ForPalette(palette);
}

// The root is created without a parent, apart from the builder, which destroys itself at the end
// of a build.
Monster& VoxelizedMesh::CreateRoot() {
    engine::GameObject& root = engine::GameObject::create(monsterName);
    root.setLayer(kMonsterLayer);
    return root.addComponent<Monster>();
}

// Sets the material and particle before the caller runs LoadChunk or StartChunk on the new chunk.
// The object also joins `chunks`, the list that is later handed to the monster and that marks a
// build as begun.
engine::GameObject& VoxelizedMesh::CreateChunkObject(Monster& monster, const std::string& name) {
    engine::GameObject& object = engine::GameObject::create(name);
    object.transform().setParent(&monster.transform(), false);
    Chunk& chunk = object.addComponent<Chunk>();
    chunk.mat = SharedMaterial();
    chunk.particle = particle;
    chunks.emplace_back(object);
    return object;
}

// Counting a chunk and listening for its activation belong together: each chunk added to the
// monster's count is also one that reports back to it.
void VoxelizedMesh::FinishChunk(Monster& monster, engine::GameObject& chunkObject) {
    chunkObject.setLayer(kMonsterLayer);
    monster.IncreaseChunkCount();
    chunkObject.getComponent<Chunk>()->chunkActivated.add(monster, [&monster] { monster.ChunkActivated(); });
}

// Without a template the monster's healthBar is left as it was. Without a marker the bar appears
// at the builder's own position.
void VoxelizedMesh::GiveHealthBar(Monster& monster) {
    if (!healthBar) return;
    const glm::vec3 at = healthBarPosition ? healthBarPosition->position() : transform().position();
    monster.healthBar = engine::instantiate(healthBar, at, engine::math::identity());
}

// The collider may be one that VoxelizeMesh added just for sampling. Both builds remove it before
// they start stepping through the fracture set-up.
void VoxelizedMesh::RemoveOwnMeshCollider() {
    if (auto* own = gameObject().getComponent<engine::MeshCollider>()) engine::destroy(*own);
}

// Fracture set-up, first step: the rigid on the root, its pieces frozen until freed by a call, an
// impact or the loss of their hold on the anchored pieces.
engine::FractureRoot& VoxelizedMesh::AddRigid(engine::GameObject& root) {
    auto& rigid = root.addComponent<engine::FractureRoot>();
    rigid.activateByImpact = true;
    rigid.activateByConnectivity = true;
    // A limb or a whole side shot off falls over a few frames rather than in one long one.
    rigid.connectivityReleasesPerFrame = kConnectivityReleasesPerFrame;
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
    AttachMarks(root);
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
        // The limb's chunks move as one compound with it rather than each on its own.
        if (!gatherer->gameObject().getComponent<engine::ColliderGroup>()) gatherer->gameObject().addComponent<engine::ColliderGroup>();
        limb->setEnabled(true);
    }
}

// The multiplier marks go with the monster (the set-up is removed once it is built), where they stand.
void VoxelizedMesh::AttachMarks(engine::GameObject& root) {
    for (MultiplierPosition* mark : gameObject().getComponentsInChildren<MultiplierPosition>(true))
        mark->transform().setParent(&root.transform(), true);
}

// The first call creates the bar, at the place where the health bar will later appear; further
// calls reuse it.
void VoxelizedMesh::ShowProgress(float fraction) {
    if (!_progress && progressBar) {
        const glm::vec3 at = healthBarPosition ? healthBarPosition->position() : transform().position();
        engine::GameObject& bar = engine::instantiate(progressBar, at, engine::math::identity());
        _progress = bar.getComponentInChildren<QuantityBar>(true);
    }
    // Scaled to the bar's own maximum: a fraction of 0.5 on a bar of 100 shows 50.
    if (_progress) _progress->SetQuantity(fraction * _progress->maxQuantity);
}

void VoxelizedMesh::HideProgress() {
    // The QuantityBar may sit deep inside the created object, so the whole tree is destroyed from
    // its root.
    if (_progress) engine::destroy(_progress->gameObject().transform().root().gameObject());
    _progress = nullptr;
}

// The document is taken by value and moved into the source, so it stays alive while the routine is
// suspended.
engine::Routine VoxelizedMesh::LoadMonster(MonsterData monsterData) {
    co_await BuildFrom(std::make_shared<DocumentChunks>(std::move(monsterData)));
}

// Builds the monster from chunk records, or refreshes one that already stands. The source is
// shared by value, so the suspended routine keeps it alive between frames.
engine::Routine VoxelizedMesh::BuildFrom(std::shared_ptr<ChunkSource> source) {
    // A second start builds nothing: it waits a frame, reports the monster as created and removes
    // the builder.
    if (!chunks.empty() || generated) {
        co_await engine::wait::nextFrame();
        monsterCreated.raise();
        engine::destroy(gameObject());
        co_return;
    }
    if (seperateVoxelModel) engine::destroy(*seperateVoxelModel);

    // A monster still standing is kept and no record is read. It gets a new health bar, and
    // monsterLoaded is raised instead of monsterCreated.
    if (Monster* standing = engine::findObjectOfType<Monster>()) {
        GiveHealthBar(*standing);
        standing->SetHealth();
        co_await engine::wait::nextFrame();
        monsterLoaded.raise();
        engine::destroy(gameObject());
        co_return;
    }

    // No wait lies between the check at the top and this flag, so two routines cannot both get
    // past the check.
    generated = true;
    Monster& monster = CreateRoot();
    // The plain reference cannot tell when the monster is destroyed, so this one is tested after
    // the waits.
    const engine::Ref<Monster> alive(monster);
    // At least 1, since the next line divides by it.
    const int budget = std::max(voxelsPerFrame, 1);
    // Whole-number division: at 3000 voxels a frame, 9000 voxels give 3 and show the bar, while
    // 8999 give 2 and do not.
    const bool showProgress = source->voxels() / static_cast<std::size_t>(budget) >= kProgressFrames;
    int thisFrame = 0;
    bool failed = false;
    Quirn::Common::MonsterDataVoxel record;
    co_await engine::wait::nextFrame();
    for (int index = 0;; ++index) {
        if (!alive) co_return;
        // A frame takes on a slice of voxels; a chunk is never split across frames.
        if (thisFrame >= budget) {
            if (showProgress) ShowProgress(source->progress());
            co_await engine::wait::nextFrame();
            if (!alive) co_return;
            thisFrame = 0;
        }
        const bool more = source->next(record, failed);
        // Asked before `more` is looked at, because a restart can come together with the end of
        // the records. The chunks made so far go and the monster's count is reset, while the
        // record just read is kept as part of the new list. The index runs on, so chunk names are
        // not reused.
        if (source->takeRestart()) {
            for (const auto& made : chunks)
                if (made) engine::destroy(*made);
            chunks.clear();
            monster.ResetChunkCount();
        }
        if (!more) break;
        engine::GameObject& object = CreateChunkObject(monster, "Chunk " + std::to_string(index));
        Chunk& chunk = *object.getComponent<Chunk>();
        // Counted before the record is moved away in the next line. The budget is tested only
        // between chunks, so a frame can exceed it: with 2000 voxels a chunk and a budget of 3000,
        // two chunks (4000) are built before the wait.
        thisFrame += static_cast<int>(record.voxelData.size());
        chunk.LoadChunk(std::move(record));
        // Colliders come with their chunks, so their hulls are made over the same frames.
        chunk.AddMeshCollider();
        FinishChunk(monster, object);
    }
    // Before the failure check, so the bar disappears whichever way the reading ended.
    HideProgress();
    if (failed) {
        // A stock document found broken part-way: what it gave is dropped and the monster generated.
        for (const auto& made : chunks)
            if (made) engine::destroy(*made);
        chunks.clear();
        engine::destroy(monster.gameObject());
        // GenerateChunks treats this flag or a non-empty chunk list as a finished build, so both
        // are cleared before it is called.
        generated = false;
        co_await engine::wait::nextFrame();
        co_await GenerateChunks();
        co_return;
    }
    // The starting count survives damage: written once, by the first build (in a frame of its own:
    // the settings store commits at once).
    co_await engine::wait::nextFrame();
    if (!alive) co_return;
    // Zero stands for "not stored yet". If the first build stored 400 and a damaged monster later
    // loads with 250 chunks, the count stays 400.
    if (SaveLoadSystem::StoredChunkCount(monsterName) == 0)
        SaveLoadSystem::StoreChunkCount(monsterName, static_cast<int>(chunks.size()));

    co_await engine::wait::seconds(0.1);
    if (!alive) co_return;
    GiveHealthBar(monster);
    co_await engine::wait::seconds(0.1);
    if (!alive) co_return;
    engine::FractureRoot& rigid = AddRigid(monster.gameObject());
    RemoveOwnMeshCollider();
    // Sets up a limited number of pieces per call and returns true when done. The limit is kept at
    // 1 or more so that each call has something to do.
    while (!rigid.initialiseStep(std::max(fracturePiecesPerFrame, 1))) {
        co_await engine::wait::nextFrame();
        if (!alive) co_return;
    }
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
    // Both lists need two entries because the draws below index them with 0 or 1. Without them, or
    // without a texture size, the cube keeps its mesh.
    if (!filter || !filter->mesh() || xCoordinates.size() < 2 || yCoordinates.size() < 2 || textureWidht == 0 ||
        textureHeight == 0)
        return;
    // The column and the row are drawn independently, so an x from one entry can meet a y from the
    // other.
    const int x = xCoordinates[static_cast<std::size_t>(engine::Random::range(0, 2))];
    const int y = yCoordinates[static_cast<std::size_t>(engine::Random::range(0, 2))];
    // Its own copy: the authoring cubes share one mesh.
    auto textured = std::make_shared<engine::Mesh>(*filter->mesh());
    // Every vertex gets the same coordinate, so the whole cube samples a single spot of the
    // texture.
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
    const VoxelizeUtils::Grid grid{bounds, HalfSize, layerMask};
    VoxelizeUtils::SampleShape(gameObject(), grid, LocalOrigin, GridPoints);

    int thisFrame = 0;
    for (const glm::ivec3& point : GridPoints) {
        // Several points a frame; a cube already taken this frame (its removal is still pending) is skipped.
        if (++thisFrame > std::max(voxelsPerFrame / 27, 1)) {
            co_await engine::wait::nextFrame();
            thisFrame = 1;
        }
        if (!alive) co_return;
        const glm::vec3 at = PointToPosition(point);
        const std::vector<engine::GameObject*> found = VoxelizeUtils::CubesAround(at, grid, gameObject());
        if (found.empty()) continue;
        engine::GameObject& object = CreateChunkObject(monster, fmt::format("({}, {}, {})", point.x, point.y, point.z));
        object.transform().setPosition(at);
        for (engine::GameObject* cube : found) {
            if (cube->name() == "center voxel") TextureCenterVoxel(*cube);
            cube->transform().setParent(&object.transform());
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
    while (!rigid.initialiseStep(std::max(fracturePiecesPerFrame, 1))) {
        co_await engine::wait::nextFrame();
        if (!alive) co_return;
    }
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
