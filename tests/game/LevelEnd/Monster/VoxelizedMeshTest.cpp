// The builder: a fresh build from the stock document or the save file, the reuse of a standing
// monster, a large build spread over frames behind a progress bar, and the limbs.
#include "MonsterFixture.h"

#include "LevelEnd/Attacks/MonsterLimbAnimation.h"
#include "LevelEnd/Setup/RotationParent.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/physics/MeshCollider.h"

namespace {

using namespace monster_test;

using Builder = MonsterLevel;

TEST_F(Builder, AStockDocumentBecomesARootOfFrozenChunksAnchoredAtTheBase) {
    setStockDocument(wall(4, 3));
    int rigidReady = 0;
    auto& listener = engine::GameObject::create("Listener");
    // Subscribed before the build, because the event is raised during it. One call is expected for
    // the whole monster, not one for each chunk.
    VoxelizedMesh::monsterRigidReady.add(listener, [&] { ++rigidReady; });
    buildMonster();

    Monster* built = monster();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->gameObject().name(), kName);
    EXPECT_EQ(built->gameObject().layer(), 15);
    EXPECT_EQ(engine::GameObject::find("Setup"), nullptr) << "the builder removes itself";
    const auto all = chunks();
    ASSERT_EQ(all.size(), 12u);
    for (Chunk* chunk : all) {
        EXPECT_EQ(chunk->gameObject().layer(), 15);
        EXPECT_EQ(chunk->transform().parent(), &built->transform());
        // A stored voxel carries its chunk's centre as ParentPosition, and the chunk's object is
        // placed there, so voxel offsets are relative to the object.
        EXPECT_EQ(chunk->transform().position(), chunk->voxelData.front().ParentPosition);
        // 6 faces × 4 vertices: the faces of the 27 voxels are merged, and those hidden between
        // voxels are left out.
        EXPECT_EQ(chunk->mesh()->vertexCount(), 24u) << "a whole chunk is one box";
        ASSERT_NE(chunk->gameObject().getComponent<engine::MeshCollider>(), nullptr);
        EXPECT_TRUE(chunk->gameObject().getComponent<engine::MeshCollider>()->isTrigger());
    }
    ASSERT_NE(rigid(), nullptr);
    EXPECT_EQ(rigid()->fragmentCount(), 12);
    EXPECT_EQ(rigid()->anchoredCount(), 4) << "the bottom row";
    EXPECT_EQ(rigid()->activatedCount(), 0);
    EXPECT_EQ(rigidReady, 1);
    EXPECT_EQ(SaveLoadSystem::StoredChunkCount(kName), 12);
    ASSERT_TRUE(built->healthBar);
    EXPECT_EQ(built->healthBar->getComponent<QuantityBar>()->Quantity(), 100.0f);
    // The spot was a child of the builder's object, which is gone by now, so the bar had to take
    // over the position during the build.
    EXPECT_EQ(built->healthBar->transform().position(), glm::vec3(4, 16, 38));
}

TEST_F(Builder, ASaveFileComesFirstAndKeepsTheStartingCountSoTheBarShowsTheDamage) {
    setStockDocument(wall(4, 3));
    // Stands for the count stored when the monster was first built, which the damaged build must
    // leave alone.
    SaveLoadSystem::StoreChunkCount(kName, 12);
    MonsterData damaged = wall(4, 3);
    damaged.voxelData.resize(9); // the top row broke away last level
    // Index 13 is the centre voxel of the first chunk. Losing it does not lower the health, which
    // is worked out from whole chunks.
    damaged.voxelData[0].voxelData[13].active = false;
    std::vector<std::vector<VoxelData>> lists;
    for (auto& chunk : damaged.voxelData) lists.push_back(chunk.voxelData);
    SaveLoadSystem::SaveMonster(kName, lists);
    buildMonster();

    ASSERT_EQ(chunks().size(), 9u);
    // Had the count been replaced by 9, S would be smaller than R = 10 and the bar would show a
    // full monster.
    EXPECT_EQ(SaveLoadSystem::StoredChunkCount(kName), 12);
    // S = 12, R = 9 chunks + the root's rigid = 10: D = 4, health (12 − 4) / 12.
    EXPECT_NEAR(monster()->healthBar->getComponent<QuantityBar>()->Quantity(), 800.0f / 12.0f, 1e-3f);
    EXPECT_FALSE(chunkAt({0, 0, 40})->voxelData[13].active) << "a voxel stored inactive stays so";
}

TEST_F(Builder, AMonsterStillStandingOnlyGetsANewHealthBar) {
    setStockDocument(wall(2, 2));
    buildMonster();
    Monster* first = monster();
    engine::destroy(*first->healthBar); // it belonged to the last scene
    int loaded = 0;
    auto& listener = engine::GameObject::create("Listener");
    // Added after the first build, so only the second builder can raise the count.
    VoxelizedMesh::monsterLoaded.add(listener, [&] { ++loaded; });
    buildMonster();
    EXPECT_EQ(loaded, 1);
    // The same object has to come back: a rebuilt monster would have the same number of chunks but
    // lose the damage it had taken.
    EXPECT_EQ(monster(), first);
    EXPECT_EQ(chunks().size(), 4u);
    EXPECT_TRUE(first->healthBar);
}

TEST_F(Builder, ALargeMonsterBuildsASliceAFrameBehindAProgressBar) {
    setStockDocument(wall(10, 8)); // 80 chunks of 27 voxels
    std::size_t most = 0, before = 0;
    bool sawProgress = false;
    float lastProgress = -1;
    bool progressRose = true;
    // 27 × 8 = 216 voxels a frame is eight chunks, so the 80 chunks need at least ten frames. The
    // builder is placed directly because buildMonster would not show the frames in between.
    placeBuilder(27 * 8);
    for (int frame = 0; frame < 60 && !rigid(); ++frame) {
        world.frame(kFrame);
        const std::size_t now = chunks().size();
        // The subtraction is unsigned, so it relies on the number of chunks not falling while the
        // monster is built.
        most = std::max(most, now - before);
        before = now;
        if (engine::GameObject* progress = engine::GameObject::find("Progress")) {
            sawProgress = true;
            const float shown = progress->getComponent<QuantityBar>()->Quantity();
            // lastProgress starts at -1, so a first reading of 0 counts as a rise. One step
            // backwards keeps the flag false from then on.
            progressRose = progressRose && shown >= lastProgress;
            lastProgress = shown;
        }
    }
    frames(10);
    EXPECT_EQ(chunks().size(), 80u);
    EXPECT_LE(most, 8u) << "no frame builds more than its slice";
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(progressRose);
    EXPECT_EQ(engine::GameObject::find("Progress"), nullptr) << "gone once the monster stands";
}

TEST_F(Builder, AStockDocumentReadAsTheBuildGoesEndsAsTheReaderWouldHaveIt) {
    // Named twice, the chunk list that counts is the last one.
    const std::string first = Quirn::Common::MonsterDocumentWriter::write(wall(3, 1));
    const std::string second = Quirn::Common::MonsterDocumentWriter::write(wall(2, 1));
    // The first text loses its closing brace and the second its opening one, which joins them into
    // a single object naming the chunk list twice. This needs the writer's text to begin and end
    // with the braces themselves.
    setStockText(first.substr(0, first.size() - 1) + "," + second.substr(1));
    // At this pace the chunks of the first list can already be standing when the second is read,
    // so they have to be taken away again and left out of both counts.
    buildMonster(27); // a chunk a frame
    EXPECT_EQ(chunks().size(), 2u);
    EXPECT_EQ(monster()->ChunkCount(), 2);
    EXPECT_EQ(SaveLoadSystem::StoredChunkCount(kName), 2);
}

TEST_F(Builder, AStockDocumentBrokenPartWayIsDroppedAndTheMonsterGenerated) {
    const std::string whole = Quirn::Common::MonsterDocumentWriter::write(wall(4, 3));
    // Cut at two thirds, the text begins as a valid document, so the damage is met only after
    // chunks have been read from it.
    setStockText(whole.substr(0, whole.size() * 2 / 3) + "!");
    engine::LogCapture capture;
    buildMonster(27);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Monster document 'Test' is damaged: byte"));
    ASSERT_NE(monster(), nullptr);
    // The half-built monster must be gone as well; otherwise it would stand beside the generated
    // one.
    EXPECT_EQ(engine::findObjectsOfType<Monster>().size(), 1u);
    EXPECT_TRUE(chunks().empty()) << "with no shape to sample, the generated monster has no chunks";
    EXPECT_EQ(engine::GameObject::find("Setup"), nullptr);
}

TEST_F(Builder, LimbsGatherTheirChunksAndOnlyThoseWithAGathererMove) {
    setStockDocument(wall(4, 3));
    engine::GameObject *arm, *box, *tail;
    MonsterLimbAnimation *swing, *still;
    {
        engine::World::ActivationBatch batch(world); // the limbs are created with the builder
        VoxelizedMesh& builder = placeBuilder();
        arm = &engine::GameObject::create("Arm");
        arm->transform().setParent(&builder.transform());
        // This is the centre of the top-right chunk, (7.92, 5.28, 40), and the box placed under
        // the arm ends up there too.
        arm->transform().setPosition({3 * kChunkSide, 2 * kChunkSide, 40});
        arm->transform().setEulerAngles({0, 30, 0});
        swing = &arm->addComponent<MonsterLimbAnimation>();
        // Both limbs start disabled, so an enabled one at the end was switched on by the build.
        swing->setEnabled(false);
        swing->axis = MonsterLimbAnimation::Axis::Z;
        swing->max = 10;
        swing->min = -20;
        box = &engine::GameObject::create("Box");
        // Passing false keeps the box's local position of zero, which puts it at the arm. Scaled
        // to 2.64 it covers one chunk, so only the corner chunk should be gathered.
        box->transform().setParent(&arm->transform(), false);
        box->transform().setLocalScale({kChunkSide, kChunkSide, kChunkSide});
        box->addComponent<RotationParent>();
        tail = &engine::GameObject::create("Tail");
        tail->transform().setParent(&builder.transform());
        still = &tail->addComponent<MonsterLimbAnimation>();
        still->setEnabled(false);
    }

    // The builder is already placed, so the frames are run here by hand; buildMonster would add a
    // second one.
    for (int frame = 0; frame < 60 && !rigid(); ++frame) world.frame(kFrame);
    frames(10);
    ASSERT_NE(monster(), nullptr);
    // The limbs began as children of the builder's object. They are moved to the monster, which
    // keeps them and these raw pointers alive when the builder goes.
    EXPECT_EQ(arm->transform().parent(), &monster()->transform());
    EXPECT_TRUE(swing->enabled());
    Chunk* corner = chunkAt({3 * kChunkSide, 2 * kChunkSide, 40});
    EXPECT_EQ(corner->transform().parent(), &box->transform()) << "the chunk in the box moves with the arm";
    EXPECT_EQ(chunkAt({0, 2 * kChunkSide, 40})->transform().parent(), &monster()->transform());
    EXPECT_EQ(tail->transform().parent(), &monster()->transform());
    EXPECT_FALSE(still->enabled()) << "a limb without a gatherer is not enabled";
    EXPECT_EQ(tail->transform().eulerAngles(), glm::vec3(0.0f)) << "every limb is turned back to zero";
}

} // namespace
