/*
 * Runs the cube strip at the end of a course in a simulated world: cubes lose health to hits,
 * burst into a diamond or stop the boat, and the outcome reaches a level manager that counts it.
 * Tests build their objects inside activation batches, step the world by frames or seconds, then
 * read fields and counters. The kill and burst events are static, so the fixture hears them
 * through listeners that SetUp adds and TearDown removes. The last two tests load the strip and
 * cube templates from content instead of building cubes by hand.
 */
#include "../CourseFixture.h"

#include "Project/Finish/CubeStart.h"
#include "Project/Finish/FinishCrash.h"
#include "Project/Finish/LevelCubeManager.h"
#include "Project/Finish/LevelEndCube.h"
#include "Quirn/Flow/LevelManager.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/Instantiate.h"

#include <vector>

namespace {

// Records how the level is left instead of leaving it.
class RecordingLevelManager : public Quirn::Common::LevelManager {
public:
    void GameStarted() override {}
    // An empty coroutine: co_return finishes it at once, so this override does no start-up work of
    // its own.
    engine::Routine LateStart() override { co_return; }
    void GotoNextScene() override { ++wins; }
    void GotoNextSceneFail() override { ++fails; }
    int wins = 0;
    int fails = 0;
};

class FinishStrip : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        // The lambdas capture this while the events are static, so the ids are kept for TearDown.
        // A listener left behind would write to a destroyed fixture during a later test.
        crashes = LevelEndCube::killEvent.add([this] { ++crashed; });
        bursts = LevelEndCube::burstEvent.add([this] { ++burst; });
    }
    void TearDown() override {
        LevelEndCube::killEvent.remove(crashes);
        LevelEndCube::burstEvent.remove(bursts);
        CourseFixture::TearDown();
    }

    // Parses a bare template of one object named Diamond, which lets a test look up the result of
    // a burst by name.
    static std::shared_ptr<engine::Template> diamond() {
        engine::ErrorContext errors(engine::ReadMode::Strict, "test diamond");
        return engine::Template::parse(R"({"root": {"name": "Diamond"}})", errors);
    }

    LevelEndCube& addCube(float x, float z, int health, engine::GameObject* row = nullptr) {
        // The batch stays open until the function returns, so that health, layers, template and
        // label are set before the cube goes live.
        engine::World::ActivationBatch batch(world);
        engine::GameObject& object = addTrigger("Cube", 12, {x, 0, z}, {2.8f, 2.8f, 2.8f});
        if (row) object.transform().setParent(&row->transform(), true);
        auto& cube = object.addComponent<LevelEndCube>();
        cube.layers = {kBoatLayer};
        cube.health = health;
        cube.diamondTemplate = diamond();
        engine::GameObject& label = engine::GameObject::create("Number");
        label.transform().setParent(&object.transform(), false);
        cube.text = &label.addComponent<engine::TextMesh3D>();
        return cube;
    }

    RecordingLevelManager& addLevelManager() {
        engine::World::ActivationBatch batch(world);
        return engine::GameObject::create("LevelManager").addComponent<RecordingLevelManager>();
    }

    int crashed = 0;
    int burst = 0;
    engine::ListenerId crashes, bursts;
};

TEST_F(FinishStrip, ShotsWearTheNumberDownByTheirWholeDamageAndItBurstsIntoADiamond) {
    LevelEndCube& cube = addCube(0, 50, 10);
    frames(1);
    // The reference is taken while the cube is alive and tests false once its object is destroyed.
    // The plain reference named cube must not be used after the burst.
    engine::Ref<engine::GameObject> object = &cube.gameObject();
    // The fraction of the damage is dropped: 3.7 counts as 3, so health goes 10, 7, 4, 1. With
    // fractions kept, three hits would add up to 11.1 and burst the cube one hit too early.
    for (int hit = 1; hit <= 3; ++hit) {
        cube.Hit(3.7f);
        EXPECT_EQ(cube.health, 10 - 3 * hit);
        EXPECT_EQ(cube.text->text, std::to_string(10 - 3 * hit));
    }
    cube.Hit(3.7f);
    frames(1);
    EXPECT_FALSE(object) << "burst on the fourth hit";
    EXPECT_EQ(burst, 1);
    EXPECT_TRUE(engine::GameObject::find("Diamond"));
}

TEST_F(FinishStrip, TheNumbersComeFromTheCurrentMonstersRowOfTheTable) {
    // Set before the manager is built, since this index picks the entry of healths that the strip
    // uses.
    Quirn::Common::GameManager::Instance()->monsterIndex = 2;
    engine::GameObject* rows = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        rows = &engine::GameObject::create("Rows");
    }
    std::vector<LevelEndCube*> cubes;
    for (int r = 0; r < 2; ++r) {
        engine::GameObject* row = nullptr;
        {
            engine::World::ActivationBatch batch(world);
            row = &engine::GameObject::create("Row");
            row->transform().setParent(&rows->transform(), false);
        }
        cubes.push_back(&addCube(-1.4f, 40.0f + 5 * r, 1, row));
        cubes.push_back(&addCube(1.4f, 40.0f + 5 * r, 1, row));
    }
    {
        engine::World::ActivationBatch batch(world);
        auto& manager = engine::GameObject::create("Strip").addComponent<LevelCubeManager>();
        manager.rowParent = rows;
        // The outer index is the monster and the inner one the row. Monster 2 selects {4, 7}, so
        // both cubes of the first row get 4 and both of the second get 7, replacing the 1 they
        // were built with.
        manager.healths = {{{1, 1}}, {{2, 3}}, {{4, 7}}};
    }
    frames(1);
    EXPECT_EQ(cubes[0]->health, 4);
    EXPECT_EQ(cubes[1]->health, 4);
    EXPECT_EQ(cubes[2]->health, 7);
    EXPECT_EQ(cubes[3]->text->text, "7");
}

TEST_F(FinishStrip, AStrongCubeStopsTheBoatDeadItStopsFiringAndTheLevelIsLeftAsLost) {
    RecordingLevelManager& level = addLevelManager();
    RunnerShooter& boat = addBoat({0, 0, 0}, true);
    // With 1000 health the cube outlasts the shots fired on the way, so the boat reaches it at z
    // 30 within the six seconds.
    LevelEndCube& wall = addCube(0, 30, 1000);
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& strip = engine::GameObject::create("Strip");
        engine::GameObject& banner = engine::GameObject::create("Crashed");
        banner.setActive(false);
        auto& crash = strip.addComponent<FinishCrash>();
        crash.banner = &banner;
        // The half second of delay fits well inside the simulated time, so the banner and the lost
        // level can both be checked after one run.
        crash.delay = 0.5f;
    }
    frames(1);
    boat._shoot = true;
    seconds(6);
    EXPECT_EQ(crashed, 1);
    EXPECT_TRUE(wall.Crashed());
    EXPECT_FALSE(boat._shoot);
    EXPECT_LT(boat.transform().position().z, 30.0f);
    EXPECT_TRUE(boat.gameObject().getComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(engine::GameObject::find("Crashed"));
    EXPECT_EQ(level.fails, 1);
    EXPECT_EQ(level.wins, 0);
    // Shots still arriving at the crashed cube change nothing.
    const int left = wall.health;
    wall.Hit(5000);
    EXPECT_EQ(wall.health, left);
}

TEST_F(FinishStrip, WeakCubesAreShotThroughAndTheBoatSailsOn) {
    addLevelManager();
    // Lined up with a column of the strip.
    RunnerShooter& boat = addBoat({1.4f, 0, 0}, true);
    // The column in the boat's path has 2 health per cube and the one beside it 50. Bursting the
    // near column takes three bursts, which is why the check asks for at least 3 and leaves room
    // for strays.
    for (int r = 0; r < 3; ++r) {
        addCube(-1.4f, 30.0f + 10 * r, 50);
        addCube(1.4f, 30.0f + 10 * r, 2);
    }
    frames(1);
    boat.StartShooting();
    seconds(8);
    EXPECT_EQ(crashed, 0);
    // The rows stand at z 30, 40 and 50, so a boat beyond 55 has passed the last one.
    EXPECT_GT(boat.transform().position().z, 55.0f);
    EXPECT_GE(burst, 3);
}

TEST_F(FinishStrip, ACubeWhoseCentreIsBehindTheBowDoesNotStopTheBoat) {
    RunnerShooter& boat = addBoat({0, 0, 0}, true);
    // The bow starts at z 2.8 and the cube's centre is at 1.0, so they overlap from the first
    // frame although the cube is already behind the bow. Its 1000 health rules out a burst as the
    // reason the boat gets by.
    LevelEndCube& beside = addCube(0, 1.0f, 1000); // the bow is 2.8 ahead of the hull's centre
    frames(1);
    seconds(1);
    EXPECT_EQ(crashed, 0);
    EXPECT_FALSE(beside.Crashed());
    EXPECT_GT(boat.transform().position().z, 3.0f);
}

TEST_F(FinishStrip, TheStripsStartIsAnnouncedOnce) {
    int started = 0;
    auto listener = CubeStart::cubeStartEvent.add([&] { ++started; });
    {
        engine::World::ActivationBatch batch(world);
        // The line is 2 deep around z 10, so the boat stays inside it for several frames; the
        // count of 1 shows that staying does not announce the start again.
        engine::GameObject& line = addTrigger("CubeStart", 9, {0, 0, 10}, {30, 6, 2});
        line.addComponent<CubeStart>().layers = {kBoatLayer};
    }
    addBoat({0, 0, 0}, true);
    seconds(3);
    // Removed before the checks because the lambda holds a reference to the local counter.
    CubeStart::cubeStartEvent.remove(listener);
    EXPECT_EQ(started, 1);
}

} // namespace

namespace {

// The shipped strip against the shipped boats: each monster's numbers are shot through by the boat a
// player who takes good gates has by then, and stop a boat two tiers weaker.
TEST_F(FinishStrip, TheShippedStripLetsTheBoatsMeantForEachMonsterThroughAndStopsWeakerOnes) {
    struct Case {
        int monster;
        int tier;
        bool through;
    };
    const Case cases[] = {{0, 0, true}, {1, 2, true}, {1, 0, false}, {3, 4, true}, {3, 2, false}, {5, 6, true},
                          {5, 4, false}};
    auto boats = engine::AssetRegistry::load<BoatsScriptableObject>("@config/boats.json");
    ASSERT_TRUE(boats);
    auto strip = engine::Template::load("@templates/finish/finish_strip.json");
    ASSERT_TRUE(strip);
    for (const Case& c : cases) {
        SCOPED_TRACE("monster " + std::to_string(c.monster) + ", tier " + std::to_string(c.tier));
        // The cases share one fixture, so the crash count has to start from zero again for each.
        crashed = 0;
        Quirn::Common::GameManager::Instance()->monsterIndex = c.monster;
        addLevelManager();
        RunnerShooter& boat = addBoat({1.4f, 0, 0}, true); // lined up with a column
        // The projectile template is in place before UpdateProjectile applies the row of the boat
        // table for this tier.
        boat.projectile = shotTemplate(40.0f);
        boat.UpdateProjectile(boats->boats[static_cast<std::size_t>(c.tier)]);
        {
            engine::World::ActivationBatch batch(world);
            engine::instantiate(strip, glm::vec3(0, 0, 40), glm::quat(1, 0, 0, 0));
        }
        frames(1);
        boat._shoot = true;
        seconds(9);
        EXPECT_EQ(crashed == 0, c.through);
        // The strip is placed at z 40, so passing means getting beyond 68. Comparing both
        // conditions with c.through checks the stopping cases as strictly as the passing ones.
        EXPECT_EQ(boat.transform().position().z > 40.0f + 28.0f, c.through) << boat.transform().position().z;
        // The roots are copied first, as destroying objects while walking the world's own list
        // could upset the loop. GameManager is spared because the next case sets its monsterIndex.
        const std::vector<engine::GameObject*> scene = world.roots();
        for (engine::GameObject* object : scene)
            if (object->name() != "GameManager") engine::destroyImmediate(*object);
        frames(1);
    }
}

} // namespace

namespace {

TEST_F(FinishStrip, AShippedCubeBurstsInShardsThatClearThemselvesAway) {
    auto cubeTemplate = engine::Template::load("@templates/finish/finish_cube.json");
    ASSERT_TRUE(cubeTemplate);
    LevelEndCube* cube = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        cube = engine::instantiate(cubeTemplate, glm::vec3(0, 0, 20), glm::quat(1, 0, 0, 0)).getComponent<LevelEndCube>();
    }
    frames(1);
    // A single hit worth the cube's whole health bursts it, whatever number the template or strip
    // gave it.
    cube->Hit(static_cast<float>(cube->health));
    frames(1);
    engine::GameObject* shards = engine::GameObject::find("CubeBurst");
    ASSERT_TRUE(shards);
    EXPECT_NEAR(shards->transform().position().y, 2.0f, 1e-4f);
    seconds(2.0);
    EXPECT_FALSE(engine::GameObject::find("CubeBurst"));
}

} // namespace
