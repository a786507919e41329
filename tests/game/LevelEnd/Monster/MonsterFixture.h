#pragma once
// A level with just what a monster needs: game state, level manager, coins, a voxel particle pool, a
// builder whose stock document is a wall of chunks standing on an anchoring band, and scene loads
// that only record their names.
#include "LevelEnd/Monster/Chunk.h"
#include "support/FreshGameState.h"
#include "support/GameHolder.h"
#include "support/QuietLevelManager.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Monster/QuantityBar.h"
#include "LevelEnd/Monster/VoxelizedMesh.h"
#include "Quirn/Coins/CoinsManager.h"
#include "Quirn/Contacts/ObjectPool.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/Resource.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "VoxelData/MonsterDocumentWriter.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ErrorContext.h"
#include "engine/content/Template.h"
#include "engine/content/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fracture/FractureRoot.h"
#include "engine/fracture/Fragment.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace monster_test {

using Quirn::Common::GameManager;
using Quirn::Common::MonsterData;
using Quirn::Common::MonsterDataVoxel;
using Quirn::Common::SaveLoadSystem;
using Quirn::Common::VoxelData;

constexpr float kPitch = 0.88f;
// 3 × 0.88 = 2.64, which is also the distance between neighbouring chunk centres in a wall, so the
// chunks touch without gaps.
constexpr float kChunkSide = 3 * kPitch;
constexpr double kFrame = 1.0 / 60;
inline const glm::vec2 kSkin{0.15625f, 0.90625f};

// Any scene name exists and builds nothing; the loads are remembered.
class RecordingScenes : public engine::SceneSource {
public:
    bool exists(std::string_view) const override { return true; }
    // Reports success without touching the world, so whatever is found after a load was carried
    // over and not built by the scene.
    bool build(engine::World&, std::string_view name) override {
        loaded.emplace_back(name);
        return true;
    }
    // Kept in load order and with repeats, so comparing the whole list also catches a scene that
    // was loaded twice.
    std::vector<std::string> loaded;
};

// One 3×3×3 chunk centred at `centre` (world), every voxel active and of one colour.
inline MonsterDataVoxel cubeChunk(glm::vec3 centre, glm::vec2 uv = kSkin) {
    // The loops put z fastest and x slowest, and tests index the result directly: the centre voxel
    // is 13, and a step of one in x, y or z adds 9, 3 or 1.
    std::vector<VoxelData> voxels;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                voxels.emplace_back(centre, glm::vec3(x, y, z) * kPitch, std::vector<glm::vec2>{uv}, true);
    return MonsterDataVoxel(std::move(voxels));
}

// A wall `wide` chunks across and `tall` chunks high, one chunk deep, its bottom row at y = 0 around z = 40.
inline MonsterData wall(int wide, int tall) {
    std::vector<MonsterDataVoxel> chunks;
    // Rows are stored from the bottom up, chunk (x, y) at y × wide + x, so shortening the list
    // takes chunks from the top row first.
    for (int y = 0; y < tall; ++y)
        for (int x = 0; x < wide; ++x) chunks.push_back(cubeChunk({x * kChunkSide, y * kChunkSide, 40.0f}));
    return MonsterData(std::move(chunks));
}

inline std::shared_ptr<engine::Template> parseTemplate(const std::string& name, const std::string& text) {
    engine::ErrorContext errors(engine::ReadMode::Strict, name);
    auto made = engine::Template::parse(text, errors);
    // A fatal ASSERT cannot be used in a function that returns a value. A bad template is
    // therefore recorded as a failure with the reader's message, and null is returned.
    EXPECT_TRUE(made) << errors.message();
    return made;
}

class MonsterLevel : public ::testing::Test {
protected:
    static constexpr const char* kName = "Monster_Test";

    void SetUp() override {
        gameState.begin("monster", false);
        world.setSceneSource(scenes);
        healthBar = parseTemplate("health.json", R"({ "root": { "name": "HealthBar", "components": [ { "type": "QuantityBar" } ] } })");
        progressBar = parseTemplate("progress.json",
                                    R"({ "root": { "name": "Progress", "components": [ { "type": "QuantityBar", "label": "" } ] } })");
        voxelBit = parseTemplate("bit.json", R"({ "root": { "name": "VoxelBit", "components": [ { "type": "ParticleSystem", "playOnAwake": false, "looping": false } ] } })");
        engine::World::ActivationBatch batch(world);
        GameManager& manager = test_support::createGameManager(world);
        monsters.monsters.resize(3);
        manager.monsterCount = 3;
        manager._monster = &monsters.monsters[0];
        placeLevel();
    }

    void TearDown() override { gameState.end(); }

    // What each level scene holds around the monster.
    void placeLevel() {
        engine::World::ActivationBatch batch(world);
        auto& level = engine::GameObject::create("LevelManager");
        level.setTag("LevelManager");
        levelManager = &level.addComponent<QuietLevelManager>();
        auto& coins = engine::GameObject::create("Coins");
        coins.setTag("CoinsManager");
        coins.addComponent<Quirn::Common::CoinsManager>();
        auto& pool = engine::GameObject::create("VoxelPool");
        pool.setTag("VoxelPool");
        auto& objectPool = pool.addComponent<Quirn::Common::ObjectPool>();
        objectPool.objectToPool = voxelBit;
        // Thirty particle systems serve the whole level, so a blast that destroys more voxels than
        // that has to wait for some to come free.
        objectPool.amountToPool = 30;
    }

    // The monster goes through the writer and back through the builder's reader, so a test covers
    // the text format as well as the build.
    void setStockDocument(const MonsterData& monster) { setStockText(Quirn::Common::MonsterDocumentWriter::write(monster)); }
    void setStockText(std::string text) { monsters.monsters[0].jsonFile = std::make_shared<engine::TextAsset>("Test", std::move(text)); }

    // A monster set-up as a template instance gives it: the builder with a health-bar spot.
    VoxelizedMesh& placeBuilder(int voxelsPerFrame = 100000) {
        engine::World::ActivationBatch batch(world);
        auto& setup = engine::GameObject::create("Setup");
        auto& spot = engine::GameObject::create("HealthBarPosition");
        spot.transform().setParent(&setup.transform());
        // Set as a world position although the spot is a child of the set-up; the finished health
        // bar is expected at exactly this point.
        spot.transform().setPosition({4, 16, 38});
        setup.addComponent<engine::MeshRenderer>(engine::Material::create(engine::Color::white()));
        VoxelizedMesh& builder = setup.addComponent<VoxelizedMesh>();
        builder.monsterName = kName;
        builder.healthBar = healthBar;
        builder.progressBar = progressBar;
        builder.healthBarPosition = spot.transform();
        // The default far exceeds the 1080 voxels of a 40-chunk wall. Passing 27 limits the build
        // to one chunk a frame.
        builder.voxelsPerFrame = voxelsPerFrame;
        // Row 0 spans y from -1.32 to 1.32 and row 1 begins there, so a band one unit high around
        // y = 0 meets the bottom row alone.
        builder.unyieldCenter = {5, 0, 40};    // the bottom row
        builder.unyieldSize = {40, 1, 10};
        return builder;
    }

    // Runs frames until the monster is built (or a limit); returns the frames taken.
    int buildMonster(int voxelsPerFrame = 100000, int limit = 600) {
        // Either event ends the wait, because a monster that is still standing is announced
        // through monsterLoaded. On a timeout the limit is returned without a failure, so callers
        // must check the monster themselves.
        int created = 0;
        auto& listener = engine::GameObject::create("Listener");
        VoxelizedMesh::monsterCreated.add(listener, [&] { ++created; });
        VoxelizedMesh::monsterLoaded.add(listener, [&] { ++created; });
        placeBuilder(voxelsPerFrame);
        int frames = 0;
        while (created == 0 && frames < limit) {
            world.frame(kFrame);
            ++frames;
        }
        // The callbacks refer to the local counter, so their listener is destroyed before this
        // function returns. The extra frame that follows is not part of the returned count.
        engine::destroy(listener);
        world.frame(kFrame);
        return frames;
    }

    Monster* monster() const { return engine::findObjectOfType<Monster>(); }
    std::vector<Chunk*> chunks() const { return engine::findObjectsOfType<Chunk>(); }
    // Null while there is no monster, and also while the monster has no fracture root yet; tests
    // use the second case to see that a build is still running.
    engine::FractureRoot* rigid() const {
        Monster* m = monster();
        return m ? m->gameObject().getComponent<engine::FractureRoot>() : nullptr;
    }
    float money() const { return GameManager::instance->GetResource(0); }
    // The level manager's way out (raises gotoNextScene a moment later) and the frames that follow.
    void leaveLevel() {
        levelManager->GotoNextSceneFail();
        seconds(0.3);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.frame(kFrame);
    }
    // The division is cut down to whole frames and one is added, so the wait is not shorter than
    // asked: 0.51 s is 30.6 frames and runs 31.
    void seconds(double time) { frames(static_cast<int>(time / kFrame) + 1); }
    // The chunk whose centre is nearest `at`.
    Chunk* chunkAt(glm::vec3 at) const {
        // Null when there are no chunks. The comparison is strict, so of two equally near chunks
        // the first one found is kept.
        Chunk* best = nullptr;
        for (Chunk* chunk : chunks())
            if (!best || glm::distance(chunk->transform().position(), at) < glm::distance(best->transform().position(), at))
                best = chunk;
        return best;
    }
    // A shot's blast as the projectile deals it: every chunk with a voxel in reach is hit.
    void blast(glm::vec3 at, float radius) {
        // A voxel lies at most √3 × 0.88 = 1.52 from its chunk's centre, so the margin of 5.28
        // cannot leave out a chunk that has a voxel in reach.
        for (Chunk* chunk : chunks())
            if (!chunk->activated && glm::distance(chunk->transform().position(), at) < radius + 2 * kChunkSide)
                chunk->DestroyVoxel(at, radius);
    }

    test_support::FreshGameState gameState;
    engine::World world;
    // Shared with the world, so the recorded names can be read after the loads.
    std::shared_ptr<RecordingScenes> scenes = std::make_shared<RecordingScenes>();
    MonsterScriptableObject monsters;
    // Not owned: the component belongs to an object in the world.
    Quirn::Common::LevelManager* levelManager = nullptr;
    std::shared_ptr<engine::Template> healthBar, progressBar, voxelBit;
};

} // namespace monster_test
