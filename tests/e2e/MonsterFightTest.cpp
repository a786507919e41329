// The monster across levels, on the shipped content: blasts break chunks off the level's monster, the
// damage survives leaving the level and restarting the game, a collapse pays out and brings the next
// monster, and a new game in the same process meets the first one whole again. Also the monster
// inspector on every shipped document and on a damaged one.
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Monster/QuantityBar.h"
#include "LevelEnd/Monster/VoxelizedMesh.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fracture/FractureRoot.h"
#include "engine/fracture/Fragment.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/storage/Resources.h"
#include "support/FreshGameState.h"
#include "support/MissingPrerequisite.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using Quirn::Common::GameManager;
using Quirn::Common::SaveLoadSystem;

// One run of the game on a data folder: boot, frames, a restart when asked.
class Game {
public:
    Game() {
        GameManager::instance.reset();
        world_ = std::make_unique<engine::World>();
        world_->setSceneSource(std::make_shared<engine::ContentSceneSource>());
        driver_.installSystems(*world_);
    }
    ~Game() { GameManager::instance.reset(); }

    engine::World& world() { return *world_; }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    void seconds(double time) { frames(static_cast<int>(time * 60) + 1); }
    // Runs frames until `done` holds; false when it did not within `limit` seconds.
    bool until(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

private:
    void frame() {
        driver_.beginFrame();
        world_->frame(driver_.deltaSeconds());
    }
    engine::HeadlessDriver driver_{engine::DriverOptions{}};
    std::unique_ptr<engine::World> world_;
};

// The level's monster once its builder is done.
Monster* standingMonster() {
    Monster* monster = engine::findObjectOfType<Monster>();
    if (!monster || !monster->healthBar || engine::findObjectOfType<VoxelizedMesh>()) return nullptr;
    return monster;
}

float healthShown(const Monster& monster) { return monster.healthBar->getComponent<QuantityBar>()->Quantity(); }

// The Part's health: S chunks at the start, R rigids still attached (the root's own included).
float expectedHealth(Monster& monster) {
    const int s = monster.StartingChunkCount(), r = monster.RemainingRigids();
    const int d = std::min(s, 2 * (s - r));
    return std::clamp(static_cast<float>(s - d) / static_cast<float>(s) * 100.0f, 0.0f, 100.0f);
}

// A shot's blast: every chunk close to the point is hit with it.
void blast(glm::vec3 at, float radius) {
    for (Chunk* chunk : engine::findObjectsOfType<Chunk>())
        if (!chunk->activated && glm::distance(chunk->transform().position(), at) < radius + 3.0f)
            chunk->DestroyVoxel(at, radius);
}

Chunk* frontChunk() {
    Chunk* front = nullptr;
    for (Chunk* chunk : engine::findObjectsOfType<Chunk>()) {
        const auto* fragment = chunk->gameObject().getComponent<engine::Fragment>();
        if (chunk->activated || !fragment || fragment->anchored()) continue;
        if (!front || chunk->transform().position().z < front->transform().position().z) front = chunk;
    }
    return front;
}

void leaveLevel() {
    auto& levelManager = GameManager::Instance()->levelManager;
    ASSERT_TRUE(levelManager);
    levelManager->GotoNextSceneFail(); // what the runner's course end does
}

class MonsterFight : public ::testing::Test {
protected:
    void SetUp() override {
        gameState.begin("monster-fight", false);
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>());
    }
    void TearDown() override {
        engine::PublishingSdk::uninstall();
        gameState.end();
    }
    test_support::FreshGameState gameState;
};

TEST_F(MonsterFight, DamageCarriesAcrossLevelsAndRestartsACollapseBringsTheNextMonsterAndANewGameTheFirstAgain) {
    engine::LogCapture capture;
    std::string name;
    int chunksLeft = 0;
    int chunksWhole = 0;
    {
        Game game;
        ASSERT_TRUE(game.world().loadSceneNow("Boot"));
        ASSERT_TRUE(game.until([] { return standingMonster() != nullptr; }, 20)) << "the first level's monster";
        Monster& monster = *standingMonster();
        name = monster.gameObject().name();
        EXPECT_EQ(name, "Monster_Crabzilla");
        EXPECT_EQ(healthShown(monster), 100.0f);
        chunksWhole = static_cast<int>(engine::findObjectsOfType<Chunk>().size());

        // A shot at its front: the voxels in reach go, the chunk breaks away, falls and pays.
        Chunk& hit = *frontChunk();
        const glm::vec3 at = hit.transform().position();
        const float money = GameManager::Instance()->GetResource(0);
        blast(at, 1.6f);
        EXPECT_GT(hit.DestroyedVoxels(), 0);
        for (const auto& voxel : hit.voxelData)
            if (glm::distance(hit.transform().transformPoint(voxel.Position), at) < 1.6f) {
                EXPECT_FALSE(voxel.active);
            }
        const engine::Ref<Chunk> kept(hit);
        game.seconds(0.5);
        ASSERT_TRUE(kept);
        EXPECT_TRUE(hit.activated);
        EXPECT_LT(hit.transform().position().y, at.y + 3.0f);
        game.seconds(1.0);
        EXPECT_LT(hit.transform().position().y, at.y - 1.0f) << "up a little with the blast, then down";
        EXPECT_GE(GameManager::Instance()->GetResource(0), money + 5) << "5 coins a second after it broke away";
        EXPECT_NEAR(healthShown(monster), expectedHealth(monster), 1e-3f);
        EXPECT_LT(healthShown(monster), 100.0f);
        game.seconds(4.0);
        EXPECT_FALSE(kept) << "gone five seconds after it broke away";

        // Out of the level and into the next: the same monster, damaged, with a new bar.
        const int attached = monster.RemainingRigids() - 1;
        const engine::Ref<Monster> same(monster);
        leaveLevel();
        ASSERT_TRUE(game.until([&] { return game.world().activeSceneName() == "VoxelLoader" && standingMonster(); }, 20));
        EXPECT_TRUE(same) << "the monster root outlived the scene changes";
        EXPECT_EQ(standingMonster(), same.get());
        const auto saved = SaveLoadSystem::LoadMonster(name);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(static_cast<int>(saved->voxelData.size()), attached) << "the save holds the chunks still attached";
        chunksLeft = attached;
        EXPECT_NEAR(healthShown(*same), expectedHealth(*same), 1e-3f);
    }
    {
        // The game starts again: the damaged monster is rebuilt from its save file.
        Game game;
        ASSERT_TRUE(game.world().loadSceneNow("Boot"));
        ASSERT_TRUE(game.until([] { return standingMonster() != nullptr; }, 30));
        Monster& monster = *standingMonster();
        EXPECT_EQ(monster.gameObject().name(), name);
        EXPECT_EQ(static_cast<int>(engine::findObjectsOfType<Chunk>().size()), chunksLeft);
        EXPECT_LT(healthShown(monster), 100.0f);
        EXPECT_NEAR(healthShown(monster), expectedHealth(monster), 1e-3f);

        // Push it past its threshold: it collapses, pays 1000 × index + 2000 and makes way.
        int collapses = 0;
        auto& listener = engine::GameObject::create("Listener");
        Monster::monsterDestroyedEvent.add(listener, [&] { ++collapses; });
        const float money = GameManager::Instance()->GetResource(0);
        for (engine::Fragment* fragment : engine::findObjectsOfType<engine::Fragment>()) {
            if (monster.RemainingHealthUnits() <= 10) break;
            if (!fragment->activated() && !fragment->anchored()) fragment->activate();
        }
        ASSERT_TRUE(game.until([&] { return collapses > 0; }, 3));
        EXPECT_TRUE(monster.MonsterCollapsed());
        EXPECT_EQ(healthShown(monster), 0.0f);
        EXPECT_GE(GameManager::Instance()->GetResource(0), money + 2000);
        game.seconds(2.6);
        EXPECT_EQ(GameManager::Instance()->monsterIndex, 1);
        EXPECT_FALSE(std::filesystem::exists(SaveLoadSystem::MonsterPath(name))) << "its save is gone";

        // The next level brings the next monster.
        leaveLevel();
        ASSERT_TRUE(game.until(
            [] { return standingMonster() && standingMonster()->gameObject().name() == "Monster_Kraken"; }, 30));
        EXPECT_EQ(engine::findObjectsOfType<Monster>().size(), 1u) << "the collapsed one was removed";
        EXPECT_EQ(healthShown(*standingMonster()), 100.0f);
    }
    {
        // A new game in the same process (a fresh data folder): the first monster again, whole, though its
        // voxel text was let go of the shared monster list when the next monster came.
        gameState.begin("monster-fight", false);
        Game game;
        ASSERT_TRUE(game.world().loadSceneNow("Boot"));
        ASSERT_TRUE(game.until([] { return standingMonster() != nullptr; }, 20));
        EXPECT_EQ(standingMonster()->gameObject().name(), name);
        EXPECT_EQ(static_cast<int>(engine::findObjectsOfType<Chunk>().size()), chunksWhole);
    }
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
}

// The inspector, through the real executable: every shipped document reads, a damaged one does not.
std::string run(const std::string& command, int& exit) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        exit = WEXITSTATUS(pclose(pipe));
    }
    return output;
}

// A program of this build, found beside the test programs.
std::filesystem::path built(const char* relative) {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / relative;
}

TEST(BakedMonsters, TheShippedDocumentsAndTemplatesAreWhatTheRecipesBakeTo) {
    const std::filesystem::path sculpt = built("tools/sculpt/sculpt");
    if (!std::filesystem::exists(sculpt)) WAKEFIRE_MISSING_PREREQUISITE("no sculpt tool in this build");
    const std::filesystem::path source = engine::Resources::contentRoot().parent_path();
    int exit = -1;
    const std::string out = run(sculpt.string() + " --check --content '" + engine::Resources::contentRoot().string() + "' '" +
                                    (source / "tools/sculpt/recipes").string() + "' 2>&1",
                                exit);
    EXPECT_EQ(exit, 0) << out;
    // 3k to 15k voxels each (the tool prints "<name>: <voxels> voxels in <chunks> chunks ...").
    int monsters = 0;
    for (std::size_t at = out.find(": "); at != std::string::npos; at = out.find(": ", at + 1)) {
        const int voxels = std::atoi(out.c_str() + at + 2);
        if (voxels == 0) continue;
        EXPECT_GE(voxels, 3000) << out;
        EXPECT_LE(voxels, 15000) << out;
        ++monsters;
    }
    EXPECT_GE(monsters, 6);
}

TEST(MonsterInspector, ReadsEveryShippedDocumentAndRefusesADamagedOneInOneLine) {
    const std::filesystem::path binary = built("app/wakefire");
    if (!std::filesystem::exists(binary)) WAKEFIRE_MISSING_PREREQUISITE("no wakefire executable next to the tests");
    int documents = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::contentRoot() / "resources/Monsters")) {
        int exit = -1;
        const std::string shown = run(binary.string() + " monster show '" + entry.path().string() + "'", exit);
        EXPECT_EQ(exit, 0) << entry.path();
        EXPECT_EQ(shown.rfind("{\"chunks\":", 0), 0u) << shown;
        EXPECT_NE(shown.find("\"voxels\":"), std::string::npos);
        EXPECT_NE(shown.find("\"bounds\":{\"min\":"), std::string::npos);
        ++documents;
    }
    EXPECT_GE(documents, 6);

    const auto damaged = std::filesystem::temp_directory_path() / ("wakefire-damaged-" + std::to_string(::getpid()) + ".json");
    std::FILE* file = std::fopen(damaged.c_str(), "w");
    std::fputs(R"({"voxelData":[{"voxelData":[{"active":tru}]}]})", file);
    std::fclose(file);
    int exit = -1;
    const std::string out = run(binary.string() + " monster show '" + damaged.string() + "' 2>&1", exit);
    std::filesystem::remove(damaged);
    EXPECT_EQ(exit, 1);
    EXPECT_EQ(out, "monster show: " + damaged.string() + " is not a monster document: byte 38: expected true or false\n");
}

} // namespace
