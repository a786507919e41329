// The monster is drawn a few batches at a time; chunks that break away draw themselves again.
#include "MonsterFixture.h"

#include "LevelEnd/Monster/ChunkBatcher.h"
#include "engine/geometry/MeshFilter.h"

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
