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

} // namespace
