// The monster is drawn a few batches at a time; chunks that break away draw themselves again.
#include "MonsterFixture.h"

#include "LevelEnd/Monster/ChunkBatcher.h"
#include "engine/geometry/MeshFilter.h"

#include <algorithm>

namespace {

using namespace monster_test;

using Batching = MonsterLevel;

std::size_t batchedTriangles() {
    std::size_t triangles = 0;
    for (auto* filter : engine::findObjectsOfType<engine::MeshFilter>())
        if (filter->gameObject().name() == "Chunk batch") triangles += filter->mesh()->triangleCount();
    return triangles;
}

TEST_F(Batching, AttachedChunksAreDrawnInAFewBatchesAndAFreedOneOnItsOwn) {
    setStockDocument(wall(8, 5)); // 40 chunks, 21 units wide
    buildMonster();
    auto* batcher = monster()->gameObject().getComponent<ChunkBatcher>();
    ASSERT_NE(batcher, nullptr);
    frames(1);
    EXPECT_EQ(batcher->BatchCount(), 2) << "two 16-unit cells across the wall";
    for (Chunk* chunk : chunks()) EXPECT_FALSE(chunk->gameObject().getComponent<engine::MeshRenderer>()->enabled());
    EXPECT_EQ(batchedTriangles(), 40u * 12);

    Chunk& top = *chunkAt({0, 4 * kChunkSide, 40});
    top.DestroyVoxel(top.transform().position(), 0.5f); // the centre only: the chunk looks the same
    seconds(0.2);
    ASSERT_TRUE(top.activated);
    frames(1);
    EXPECT_TRUE(top.gameObject().getComponent<engine::MeshRenderer>()->enabled());
    EXPECT_EQ(batchedTriangles(), 39u * 12);
}

// A frame with no change does not regroup, but any change is seen: a remesh, a chunk gathered under
// another parent, a removal.
TEST_F(Batching, AnAttachedChunksRemeshMoveOrRemovalReachesItsBatchInTheNextFrame) {
    setStockDocument(wall(8, 5));
    buildMonster();
    frames(40); // the particle pool fills: nothing is added to the scene after that
    ASSERT_EQ(batchedTriangles(), 40u * 12);
    Chunk& chunk = *chunkAt({0, 4 * kChunkSide, 40});
    chunk.voxelData[0].active = false; // a corner: a notch
    chunk.RebuildMesh();
    ASSERT_NE(chunk.mesh()->triangleCount(), 12u);
    frames(1);
    EXPECT_EQ(batchedTriangles(), 40u * 12 - 12 + chunk.mesh()->triangleCount());
    engine::GameObject& limb = engine::GameObject::create("Limb");
    limb.transform().setParent(&monster()->transform(), false);
    chunk.transform().setParent(&limb.transform());
    frames(1);
    EXPECT_EQ(monster()->gameObject().getComponent<ChunkBatcher>()->BatchCount(), 3) << "the limb's own batch";
    engine::destroy(chunk.gameObject());
    frames(2);
    EXPECT_EQ(batchedTriangles(), 39u * 12);
}

// Triangles that would be drawn: the enabled batches' and the enabled chunks' own.
std::size_t drawnTriangles() {
    std::size_t triangles = 0;
    for (auto* filter : engine::findObjectsOfType<engine::MeshFilter>()) {
        const auto* renderer = filter->gameObject().getComponent<engine::MeshRenderer>();
        const bool monsterPart = filter->gameObject().name() == "Chunk batch" || filter->gameObject().getComponent<Chunk>();
        if (monsterPart && renderer && renderer->enabled()) triangles += filter->mesh()->triangleCount();
    }
    return triangles;
}

TEST_F(Batching, BatchesBuiltOverSeveralFramesDrawEveryChunkExactlyOnceMeanwhile) {
    setStockDocument(wall(8, 5));
    buildMonster();
    engine::GameObject& root = monster()->gameObject();
    engine::destroyImmediate(*root.getComponent<ChunkBatcher>());
    frames(1);
    auto& batcher = root.addComponent<ChunkBatcher>();
    batcher.verticesPerFrame = 1; // one batch a frame
    frames(1);
    EXPECT_EQ(batcher.BatchCount(), 2);
    EXPECT_EQ(drawnTriangles(), 40u * 12);
    int selfDrawn = 0;
    for (Chunk* chunk : chunks()) selfDrawn += chunk->gameObject().getComponent<engine::MeshRenderer>()->enabled();
    EXPECT_GT(selfDrawn, 0) << "the batch not yet built";
    EXPECT_LT(selfDrawn, 40);
    frames(1);
    EXPECT_EQ(drawnTriangles(), 40u * 12);
    for (Chunk* chunk : chunks()) EXPECT_FALSE(chunk->gameObject().getComponent<engine::MeshRenderer>()->enabled());
}

} // namespace

// With one batch built a frame, the order follows the order the parents were made in, so two runs
// draw the same frames wherever their objects live.
TEST_F(Batching, OneBatchAFrameBuildsTheLimbsInTheOrderTheyWereMade) {
    setStockDocument(wall(8, 5));
    buildMonster();
    engine::GameObject& root = monster()->gameObject();
    engine::destroyImmediate(*root.getComponent<ChunkBatcher>());
    // Limbs made where just-freed objects lived: the heap hands out the last freed first, so the
    // later limbs tend to lie at lower addresses.
    std::vector<engine::GameObject*> spares;
    for (int i = 0; i < 6; ++i) spares.push_back(&engine::GameObject::create("Spare"));
    for (engine::GameObject* spare : spares) engine::destroy(*spare);
    frames(1);
    constexpr int kLimbs = 4;
    const std::vector<Chunk*> all = chunks();
    std::vector<Chunk*> limbChunks;
    for (int i = 0; i < kLimbs; ++i) {
        engine::GameObject& limb = engine::GameObject::create("Limb");
        limb.transform().setParent(&monster()->transform(), false);
        all[static_cast<std::size_t>(i)]->transform().setParent(&limb.transform());
        limbChunks.push_back(all[static_cast<std::size_t>(i)]);
    }
    root.addComponent<ChunkBatcher>().verticesPerFrame = 1;
    std::vector<int> builtOrder;
    for (int frame = 0; frame < 8 && builtOrder.size() < kLimbs; ++frame) {
        frames(1);
        for (int i = 0; i < kLimbs; ++i)
            if (!limbChunks[static_cast<std::size_t>(i)]->gameObject().getComponent<engine::MeshRenderer>()->enabled() &&
                std::find(builtOrder.begin(), builtOrder.end(), i) == builtOrder.end())
                builtOrder.push_back(i);
    }
    EXPECT_EQ(builtOrder, (std::vector<int>{0, 1, 2, 3}));
}
