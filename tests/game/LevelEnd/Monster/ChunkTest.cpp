// A chunk hit by a blast: which voxels go, their particles, the rebuilt mesh, the break-away and
// what follows it (push, events, coins, removal).
#include "MonsterFixture.h"

#include "LevelEnd/Setup/RotationParent.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace monster_test;

// Each test starts from a finished wall of 4 × 3 chunks, and from then on `broke` gathers the
// break-aways the static event reports, whichever chunk they come from.
class Chunks : public MonsterLevel {
protected:
    void SetUp() override {
        MonsterLevel::SetUp();
        setStockDocument(wall(4, 3));
        buildMonster();
        auto& listener = engine::GameObject::create("ChunkListener");
        Chunk::chunkActivatedStatic.add(listener, [this](glm::vec3 at, int count) { broke.push_back({at, count}); });
    }
    // The top-left chunk: nothing rests on it and it rests on the row below.
    Chunk& topChunk() { return *chunkAt({0, 2 * kChunkSide, 40}); }
    // Sums over all the particle systems in the world, so a test need not know which member of the
    // pool was taken.
    int activeParticles() const {
        int count = 0;
        for (auto* system : engine::findObjectsOfType<engine::ParticleSystem>()) count += system->particleCount();
        return count;
    }

    std::vector<std::pair<glm::vec3, int>> broke;
};

TEST_F(Chunks, ABlastTakesTheVoxelsStrictlyInsideItsRadiusAndTheChunkBreaksAway) {
    frames(40); // the particle pool fills
    Chunk& chunk = topChunk();
    const glm::vec3 centre = chunk.transform().position();
    int chunkEvents = 0;
    chunk.chunkActivated.add([&] { ++chunkEvents; });
    // The radius of 0.5 is below the pitch of 0.88, so a blast centred on one voxel cannot reach
    // its neighbours.
    chunk.DestroyVoxel(centre + glm::vec3(-kPitch, kPitch, -kPitch), 0.5f); // a corner voxel
    EXPECT_EQ(chunk.DestroyedVoxels(), 1);
    EXPECT_EQ(chunk.ActiveVoxelCount(), 26);
    // cubeChunk stores voxel (x, y, z), each from -1 to 1, at (x + 1) × 9 + (y + 1) × 3 + (z + 1);
    // for (-1, 1, -1) that is 0 + 6 + 0 = 6.
    EXPECT_FALSE(chunk.voxelData[6].active);
    EXPECT_EQ(chunk.voxelData[6].ParentPosition, centre);
    frames(1);
    EXPECT_EQ(activeParticles(), 1) << "the destroyed voxel flies off as one particle";
    frames(1);
    // An intact chunk is one box of 6 faces × 4 vertices = 24, so a higher count means the mesh
    // was rebuilt around the gap.
    EXPECT_GT(chunk.mesh()->vertexCount(), 24u) << "the mesh shows the notch";
    EXPECT_FALSE(chunk.activated);
    seconds(0.1);
    EXPECT_TRUE(chunk.activated);
    ASSERT_EQ(broke.size(), 1u);
    EXPECT_EQ(broke[0].first, centre);
    EXPECT_EQ(broke[0].second, 1);
    EXPECT_EQ(chunkEvents, 1);
    EXPECT_GT(chunk.gameObject().getComponent<engine::Rigidbody>()->velocity().y, 0.5f) << "the blast lifts it";

    const float before = money();
    seconds(1.0);
    EXPECT_EQ(money(), before + 5) << "5 coins a second after it broke away";
    // The reference turns false once the chunk is destroyed. About 1.1 s have passed since the
    // hit; the next two waits bring that to 4.6 s and 5.2 s, either side of the five-second
    // removal.
    const engine::Ref<Chunk> alive(chunk);
    seconds(3.5);
    EXPECT_TRUE(alive);
    seconds(0.6);
    EXPECT_FALSE(alive) << "gone five seconds after it broke away";
    EXPECT_EQ(money(), before + 5);
}

TEST_F(Chunks, AVoxelExactlyOneRadiusAwaySurvivesAndInactiveOnesAreNotCountedAgain) {
    auto& object = engine::GameObject::create("AtOrigin");
    Chunk& chunk = object.addComponent<Chunk>();
    // With the chunk at the origin a neighbour's position is exactly its offset. Added to a centre
    // such as 40, the 0.88 would be rounded and the distance might no longer equal the radius.
    chunk.LoadChunk(cubeChunk({0, 0, 0}));
    chunk.voxelData[13 + 9].active = false; // (1, 0, 0) is already gone
    chunk.CountDestroyedVoxels({0, 0, 0}, kPitch);
    EXPECT_EQ(chunk.DestroyedVoxels(), 1) << "the six neighbours sit exactly one radius away";
    EXPECT_FALSE(chunk.voxelData[13].active);
    chunk.CountDestroyedVoxels({0, 0, 0}, kPitch * 1.01f);
    // The count covers the latest call alone, so it is 5 and not 1 + 5. The next voxels out lie
    // 1.41 pitches away, beyond the 1.01 used here.
    EXPECT_EQ(chunk.DestroyedVoxels(), 5) << "the five neighbours left, not the two gone before";
}

TEST_F(Chunks, AChunkTakesOneHitOnlyAndOnlyItsFirstVoxelsCanBeHit) {
    Chunk& chunk = topChunk();
    chunk.DestroyVoxel(chunk.transform().position(), 0.5f);
    // Ten units would reach all 26 voxels left, so the unchanged count shows that the second hit
    // did nothing.
    chunk.DestroyVoxel(chunk.transform().position(), 10.0f);
    EXPECT_EQ(chunk.ActiveVoxelCount(), 26);

    // A bigger chunk: 5×5×5 voxels, every one within the blast.
    std::vector<VoxelData> big;
    // Here x runs fastest and z slowest, the reverse of cubeChunk. i / 25 is therefore the z
    // layer, and voxels taken in list order empty one layer after another.
    for (int i = 0; i < 125; ++i)
        big.emplace_back(glm::vec3(30, 30, 30), glm::vec3(i % 5, (i / 5) % 5, i / 25) * kPitch, std::vector<glm::vec2>{kSkin}, true);
    auto& object = engine::GameObject::create("Big");
    Chunk& large = object.addComponent<Chunk>();
    large.LoadChunk(MonsterDataVoxel(big));
    large.DestroyVoxel({30, 30, 30}, 100.0f);
    EXPECT_EQ(large.DestroyedVoxels(), Chunk::kHittableVoxels);
    EXPECT_EQ(large.ActiveVoxelCount(), 125 - Chunk::kHittableVoxels);
    for (int i = Chunk::kHittableVoxels; i < 125; ++i) EXPECT_TRUE(large.voxelData[static_cast<std::size_t>(i)].active);
    frames(10); // 101 particles at 20 a frame (the pool runs dry on the way), then the new mesh
    // With 101 voxels gone, 101 to 124 remain; i / 25 is 4 for all of them, so the mesh is one
    // pitch thick.
    EXPECT_NEAR(large.mesh()->bounds().size().z, kPitch, 1e-4f) << "only the back layer is left";
}

TEST_F(Chunks, ActivatedTwiceAChunkPaysAndReportsOnce) {
    Chunk& chunk = topChunk();
    auto* fragment = chunk.gameObject().getComponent<engine::Fragment>();
    ASSERT_NE(fragment, nullptr);
    chunk.Activation(); // as if the package had freed it first
    fragment->activate();
    const float before = money();
    // Long enough for the coins paid a second after the break-away; a second payment would show as
    // + 10.
    seconds(1.2);
    EXPECT_EQ(broke.size(), 1u);
    EXPECT_EQ(money(), before + 5);
}

TEST_F(Chunks, AChunkUnderALimbLeavesItWhenItBreaksAway) {
    Chunk& chunk = topChunk();
    auto& limb = engine::GameObject::create("Limb");
    limb.transform().setParent(&monster()->transform());
    auto& box = engine::GameObject::create("Box");
    box.transform().setParent(&limb.transform());
    box.addComponent<RotationParent>();
    // The chunk now sits two levels below the monster, so the check at the end proves a real
    // change of parent.
    chunk.transform().setParent(&box.transform());
    chunk.gameObject().getComponent<engine::Fragment>()->activate();
    frames(1);
    EXPECT_EQ(chunk.transform().parent(), &monster()->transform());
}

TEST_F(Chunks, VoxelsWithoutColoursAreDrawnAndBlastedInTheDefaultColour) {
    std::vector<VoxelData> plain;
    for (int i = 0; i < 8; ++i) plain.emplace_back(glm::vec3(50, 50, 50), glm::vec3(i % 2, (i / 2) % 2, i / 4) * kPitch, std::vector<glm::vec2>{}, true);
    auto& object = engine::GameObject::create("Plain");
    Chunk& chunk = object.addComponent<Chunk>();
    frames(40);
    chunk.LoadChunk(MonsterDataVoxel(plain));
    ASSERT_GT(chunk.mesh()->vertexCount(), 0u);
    for (const glm::vec2& uv : chunk.mesh()->uv) EXPECT_EQ(uv, VoxelData::kDefaultUV);
    engine::LogCapture capture;
    // This is the place of voxel 0, whose offset is zero. The others are at least 0.88 away, so
    // one voxel goes and one particle is expected.
    chunk.DestroyVoxel({50, 50, 50}, 0.5f);
    frames(3);
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
    EXPECT_EQ(activeParticles(), 1);
}

} // namespace
