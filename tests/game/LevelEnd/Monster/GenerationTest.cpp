// Generation: the shape sampled on the grid, the authoring cubes gathered into chunks, the result
// set up and saved like a document build.
#include "MonsterFixture.h"

#include "LevelEnd/Monster/VoxelizeUtils.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshShapes.h"

namespace {

using namespace monster_test;

// The shape and the cubes both sit on this layer, and the builder's layerMask is the bit of the
// same number, so the three have to change together.
constexpr int kAuthoringLayer = 20;

// Makes its own set-up, because placeBuilder prepares a builder that reads the stock document. A
// test places the shape and cubes, runs frames until the builder's object has gone, then checks
// the chunks against the cubes counted while placing them.
class Generation : public MonsterLevel {
protected:
    // A 4-unit box as the shape (grid cells of 1 unit), and a 4×2×4 slab of cubes in its lower half.
    VoxelizedMesh& placeAuthoredMonster() {
        // Opened before the first object is made and held until the return, so the builder's
        // fields and all the cubes are in place when it closes.
        engine::World::ActivationBatch batch(world);
        auto& setup = engine::GameObject::create("Setup");
        setup.setLayer(kAuthoringLayer);
        // makeBox takes half extents: 2 gives a box from -2 to 2, hence the localOrigin of -2
        // expected by the sampling test.
        setup.addComponent<engine::MeshFilter>(engine::makeBox(glm::vec3(2.0f)));
        setup.addComponent<engine::MeshRenderer>(engine::Material::create(engine::Color::white()));
        VoxelizedMesh& builder = setup.addComponent<VoxelizedMesh>();
        builder.monsterName = kName;
        builder.generate = true;
        builder.HalfSize = 0.5f;
        builder.bounds = {4, 4, 4}; // cells either side of the box's low corner, where the grid is centred
        builder.layerMask = engine::Layers::bit(kAuthoringLayer);
        builder.healthBar = healthBar;
        // The anchoring band is centred at y = -1.5, beside the lower row of cubes (centres at
        // -1.5 × 0.88 = -1.32), so the upper row is the one to break.
        builder.unyieldCenter = {0, -1.5f, 0};
        builder.unyieldSize = {10, 1, 10};
        builder.textureWidht = 16;
        builder.textureHeight = 64;
        // The two entries of each pair are equal, so the texture coordinate is known whichever is
        // used: 3 / 16 and (4 + 20) / 64 = 24 / 64.
        builder.xCoordinates = {3, 3};
        builder.yCoordinates = {4, 4};
        auto& model = engine::GameObject::create("Authoring");
        builder.seperateVoxelModel = model;
        const auto cube = engine::makeBox(glm::vec3(0.44f));
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 2; ++y)
                for (int z = 0; z < 4; ++z) {
                    auto& piece = engine::GameObject::create(x == 1 && y == 1 && z == 1 ? "center voxel" : "cube");
                    piece.transform().setParent(&model.transform());
                    // Centres run from -1.32 to 1.32 in x and z, and lie at -1.32 and -0.44 in y.
                    // With half extents of 0.44 the cubes touch without overlapping, and the
                    // slab's top is at y = 0.
                    piece.transform().setPosition(glm::vec3(x - 1.5f, y - 1.5f, z - 1.5f) * kPitch);
                    piece.setLayer(kAuthoringLayer);
                    piece.addComponent<engine::MeshFilter>(cube);
                    // The collider is given the full side, 0.88, where makeBox took half of it.
                    piece.addComponent<engine::BoxCollider>(glm::vec3(0.88f));
                    ++cubes;
                }
        return builder;
    }
    // The builder's object disappearing is the sign that generation is over. The count leaves out
    // the extra frame at the end; when the limit runs out it is limit + 1, since the last failed
    // comparison still increments it.
    int runUntilBuilt(int limit = 600) {
        int frames = 0;
        while (engine::GameObject::find("Setup") && frames++ < limit) world.frame(kFrame);
        world.frame(kFrame);
        return frames;
    }

    int cubes = 0;
};

TEST_F(Generation, TheShapeIsSampledOnTheGridAroundTheObjectsBox) {
    VoxelizedMesh& builder = placeAuthoredMonster();
    // Generation removes the set-up, and this test still needs the shape and the builder
    // afterwards. So the switch goes off before the first frame and the routines are stopped right
    // after it.
    builder.generate = false;
    world.frame(kFrame); // the builder has started; stop it before it runs
    builder.stopAllRoutines();
    const VoxelizeUtils::Sample sample = VoxelizeUtils::VoxelizeMesh(
        *builder.gameObject().getComponent<engine::MeshFilter>(), {builder.bounds, builder.HalfSize, builder.layerMask});
    EXPECT_NE(builder.gameObject().getComponent<engine::MeshCollider>(), nullptr) << "a shape collider was added";
    EXPECT_EQ(sample.localOrigin, glm::vec3(-2.0f));
    EXPECT_FALSE(sample.gridPoints.empty());
    for (const glm::ivec3& point : sample.gridPoints)
        for (int axis = 0; axis < 3; ++axis) {
            // The bounds allow four cells either side of the corner, so a range of only -1 to 3
            // shows that points away from the shape were dropped.
            EXPECT_GE(point[axis], -1) << "points more than a cell below the box's low corner cannot touch it";
            EXPECT_LT(point[axis], 4);
        }
    // Neighbouring points are one cell (2 × HalfSize) apart.
    const auto at = [&](glm::ivec3 point) {
        return VoxelizeUtils::PointToPosition(builder.transform(), sample.localOrigin, builder.HalfSize, point);
    };
    // Exact comparison works here because halves and small whole numbers have exact float values.
    EXPECT_EQ(at({1, 0, 0}) - at({0, 0, 0}), glm::vec3(1, 0, 0));
}

TEST_F(Generation, CubesBecomeChunksEachCubeOnceAndTheResultIsSavedAndCounted) {
    // 999 cannot be a real result: 32 cubes make at most 32 chunks, so a matching count later
    // proves this one was replaced.
    SaveLoadSystem::StoreChunkCount(kName, 999);
    int rigidReady = 0;
    auto& listener = engine::GameObject::create("Listener");
    // Added before the builder is placed, so the event cannot pass unheard.
    VoxelizedMesh::monsterRigidReady.add(listener, [&] { ++rigidReady; });
    // A monster of an earlier generation still standing is replaced.
    auto& old = engine::GameObject::create("Old");
    old.addComponent<Monster>();
    placeAuthoredMonster();
    runUntilBuilt();

    ASSERT_NE(monster(), nullptr);
    EXPECT_EQ(monster()->gameObject().name(), kName);
    EXPECT_EQ(engine::GameObject::find("Old"), nullptr);
    EXPECT_EQ(engine::GameObject::find("Authoring"), nullptr);
    const auto all = chunks();
    ASSERT_FALSE(all.empty());
    int voxels = 0;
    for (Chunk* chunk : all) {
        voxels += static_cast<int>(chunk->voxelData.size());
        EXPECT_EQ(chunk->gameObject().name().front(), '(') << "named after its grid point";
        EXPECT_FALSE(chunk->voxelData.empty()) << "a point that reaches no cube makes no chunk";
        EXPECT_GT(chunk->mesh()->vertexCount(), 0u);
    }
    EXPECT_EQ(voxels, cubes) << "each cube belongs to exactly one chunk";
    EXPECT_EQ(SaveLoadSystem::StoredChunkCount(kName), static_cast<int>(all.size())) << "generation overwrites the count";
    // Unlike a monster built from a document, which has no save until it is damaged, a generated
    // one is on disk as soon as it is built.
    const auto saved = SaveLoadSystem::LoadMonster(kName);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->voxelData.size(), all.size());
    EXPECT_EQ(static_cast<int>(saved->voxelCount()), cubes);
    // The textured cube: (x, y + 20) / (width, height).
    bool textured = false;
    // Both quotients, 0.1875 and 0.375, are exact in binary, so the comparison needs no tolerance
    // after the round trip through the file.
    for (const auto& chunk : saved->voxelData)
        for (const VoxelData& voxel : chunk.voxelData) textured = textured || voxel.UV.front() == glm::vec2(3.0f / 16, 24.0f / 64);
    EXPECT_TRUE(textured);

    EXPECT_EQ(rigidReady, 1) << "generated chunks learn about their fragments too";
    ASSERT_NE(rigid(), nullptr);
    EXPECT_EQ(rigid()->fragmentCount(), static_cast<int>(all.size()));
    // So a hit breaks a chunk away, pays and counts against the health.
    const float before = money();
    Chunk& top = *chunkAt({0, 1, 0});
    // The farthest cube centres are about 3.8 apart, so a radius of 5 takes in the whole chunk.
    // The other chunks are not called, and the 5 coins below are the pay for this one alone.
    top.DestroyVoxel(top.transform().position(), 5.0f);
    seconds(1.5);
    EXPECT_TRUE(top.activated);
    EXPECT_EQ(money(), before + 5);
}

} // namespace
