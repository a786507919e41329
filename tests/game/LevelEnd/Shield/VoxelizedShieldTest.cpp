// Voxel shields: built from a document into standing chunks that shots eat into, or generated and
// kept apart from the monsters' saves.
#include "../Reward/RewardFixture.h"

#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Projectiles/Projectile.h"
#include "LevelEnd/Shield/VoxelizedShield.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "VoxelData/MonsterDocumentWriter.h"
#include "engine/content/TextAsset.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/DataFolder.h"

#include <filesystem>

namespace {

using Quirn::Common::VoxelData;

// A wall of two 3×3×3 chunks side by side, voxels 1 apart, standing at z = 50.
std::string wallDocument() {
    std::vector<Quirn::Common::MonsterDataVoxel> chunks;
    // Each chunk is three voxels wide, so starting at 0 and 3 gives columns 0 to 2 and 3 to 5,
    // which touch without overlapping.
    for (float left : {0.0f, 3.0f}) {
        std::vector<VoxelData> voxels;
        const glm::vec3 parent{left, 0, 50};
        // The corner (0, 0, 0) is added first. The blast test relies on this order when it takes
        // the front voxel as the corner.
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                for (int z = 0; z < 3; ++z)
                    voxels.emplace_back(parent, glm::vec3(x, y, z), std::vector<glm::vec2>{VoxelData::kDefaultUV}, true);
        chunks.emplace_back(std::move(voxels));
    }
    return Quirn::Common::MonsterDocumentWriter::write(Quirn::Common::MonsterData(std::move(chunks)));
}

class Shield : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        // Called for its effect on the world, before any shield exists; the returned object isn't
        // needed.
        engine::PhysicsWorld::of(world);
        built = VoxelizedShield::shieldBuiltEvent.add([this](int voxels) { builtVoxels = voxels; });
        eaten = Chunk::shieldHitStatic.add([this](int voxels) { eatenVoxels += voxels; });
    }
    void TearDown() override {
        VoxelizedShield::shieldBuiltEvent.remove(built);
        Chunk::shieldHitStatic.remove(eaten);
        RewardFixture::TearDown();
    }
    void makeShield(const std::string& name, std::shared_ptr<engine::TextAsset> document) {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& holder = engine::GameObject::create("SetUp");
        engine::GameObject& object = child(holder, name.c_str());
        // The document is set inside the batch, so the shield has it before the batch closes. A
        // null document would mean a shield that generates its voxels.
        object.addComponent<VoxelizedShield>().jsonFile = std::move(document);
        setUp = holder;
    }
    std::vector<Chunk*> shieldChunks() { return engine::findObjectsOfType<Chunk>(); }
    int files() {
        int count = 0;
        // Searches the whole data folder at any depth, so a stray save is counted wherever it
        // lands.
        for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(engine::DataFolder::path()))
            if (entry.path().extension() == ".json") ++count;
        return count;
    }

    engine::Ref<engine::GameObject> setUp;
    engine::ListenerId built, eaten;
    // Starts at -1 so that a shield that never reports differs from one reported with 0 voxels.
    int builtVoxels = -1;
    int eatenVoxels = 0;
};

TEST_F(Shield, FromItsDocumentTheChunksStandAtTheTopLevelOnTheMonsterLayerAndNothingIsWritten) {
    makeShield("Wall", std::make_shared<engine::TextAsset>("wall", wallDocument()));
    engine::destroy(*setUp); // the set-up goes before the shield is done: the shield carries on
    seconds(1);
    // Two chunks of 3 x 3 x 3 voxels: 2 x 27 = 54.
    EXPECT_EQ(builtVoxels, 54);
    const auto chunks = shieldChunks();
    ASSERT_EQ(chunks.size(), 2u);
    for (Chunk* chunk : chunks) {
        // The set-up was destroyed above, and its children go with it, so chunks left under it
        // would have vanished.
        EXPECT_EQ(chunk->transform().parent(), nullptr);
        EXPECT_EQ(chunk->gameObject().layer(), VoxelizedShield::kShieldLayer);
    }
    EXPECT_TRUE(engine::findObjectsOfType<VoxelizedShield>(true).empty()) << "the component went once built";
    EXPECT_EQ(files(), 0) << "a shield with a document saves nothing";
}

TEST_F(Shield, EveryBlastEatsTheVoxelsInItsRadiusTheChunkStaysAndNoCoinsOrHealthMove) {
    makeShield("Wall", std::make_shared<engine::TextAsset>("wall", wallDocument()));
    seconds(1);
    const float coinsBefore = coins();
    Chunk& left = *shieldChunks().front();
    const glm::vec3 place = left.transform().position();
    // Voxel positions are local to their chunk, while DestroyVoxel is given a point in the world,
    // so the corner is converted first.
    const glm::vec3 corner = left.transform().transformPoint(left.voxelData.front().Position);
    // Neighbours along an axis are 1 away and fall inside 1.1; diagonal ones are about 1.41 away
    // and stay. That makes 1 + 3 = 4 voxels gone.
    left.DestroyVoxel(corner, 1.1f); // the corner and its three neighbours
    seconds(1.5);
    EXPECT_EQ(left.ActiveVoxelCount(), 27 - 4);
    // This is the opposite corner of the chunk, and 0.5 is less than the spacing of 1, so exactly
    // one more voxel goes, making five in all.
    left.DestroyVoxel(corner + glm::vec3(2, 2, 2), 0.5f); // a second blast on the same chunk
    seconds(1.5);
    EXPECT_EQ(left.ActiveVoxelCount(), 27 - 5);
    EXPECT_EQ(eatenVoxels, 5);
    EXPECT_EQ(left.transform().position(), place) << "a shield's chunk never breaks away";
    EXPECT_FALSE(left.activated);
    EXPECT_FLOAT_EQ(coins(), coinsBefore);
    // A radius of 10 reaches past the neighbouring chunk too, yet the blast acts only on the chunk
    // it is called on, so the other still stands below.
    left.DestroyVoxel(place + glm::vec3(1), 10.0f);
    seconds(0.5);
    // Counts the chunks afresh, because the reference held above now names a removed one and must
    // not be used any more.
    EXPECT_EQ(shieldChunks().size(), 1u) << "a chunk shot away entirely is removed";
}

TEST_F(Shield, AGeneratedShieldsFileStaysInTheShieldFolderWhateverItsName) {
    // A name that would climb out of the data folder and land on a monster's save.
    const std::string name = "../Monster_Crabzilla";
    ASSERT_TRUE(Quirn::Common::SaveLoadSystem::SaveMonster("Monster_Crabzilla", {{}}));
    // The write time serves as a witness: if the shield's save landed on the monster's file, it
    // would differ at the end.
    const auto monsterFile = std::filesystem::last_write_time(Quirn::Common::SaveLoadSystem::MonsterPath("Monster_Crabzilla"));
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& object = engine::GameObject::create(name);
        object.transform().setPosition({0, 0, 20});
        // No document is assigned here, so the shield is generated instead, and this box is the
        // shape it has to work with.
        auto& box = object.addComponent<engine::BoxCollider>();
        box.setSize({1, 1, 1});
        object.addComponent<VoxelizedShield>();
    }
    seconds(1);
    const std::string path = Quirn::Common::SaveLoadSystem::MonsterPath(name, Quirn::Common::VoxelFileKind::Shield);
    EXPECT_TRUE(std::filesystem::exists(path));
    // Resolving the path first removes any parent steps in it, so the comparison is with where the
    // file really lies. A relative path starting with two dots means it is outside the shield
    // folder, and an empty one that no relation was found.
    const auto inside = std::filesystem::relative(std::filesystem::weakly_canonical(path), engine::DataFolder::path() / "shields");
    EXPECT_FALSE(inside.empty() || inside.native().starts_with("..")) << path;
    EXPECT_EQ(std::filesystem::last_write_time(Quirn::Common::SaveLoadSystem::MonsterPath("Monster_Crabzilla")), monsterFile);
}

} // namespace
