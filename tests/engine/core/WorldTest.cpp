/*
 * Checks the order in which a World calls its components, routines and systems, both within a
 * frame and when the world ends. Recording components, systems and routines append a line to one
 * shared list as they are called, and the tests compare that list with the expected sequence. The
 * list is cleared after set-up, so that only the frame or teardown under test is left in it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Routine;
using engine::World;
namespace wait = engine::wait;

// Shared by every recorder here and outliving the worlds inside the tests, so that destructors can
// still write to it while a world is being torn down.
std::vector<std::string> stages;

class StageRecorder : public engine::Component {
public:
    void onPhysicsStep() override { stages.push_back(gameObject().name() + ".physics"); }
    void onUpdate() override { stages.push_back(gameObject().name() + ".update"); }
    void onLateUpdate() override { stages.push_back(gameObject().name() + ".late"); }
    void onDisable() override { stages.push_back(gameObject().name() + ".disable"); }
    void onDestroy() override { stages.push_back(gameObject().name() + ".destroy"); }
};

class StageSystem : public engine::WorldSystem {
public:
    ~StageSystem() override { stages.push_back("system gone"); }
    void physicsStep(float) override { stages.push_back("system.physics"); }
    void update(float) override { stages.push_back("system.update"); }
    void lateUpdate(float) override { stages.push_back("system.late"); }
    void render() override { stages.push_back("system.render"); }
    void endOfFrame() override { stages.emplace_back("system.endOfFrame"); }
    void sceneLoaded(std::string_view name) override { stages.push_back("system.sceneLoaded " + std::string(name)); }
};

class AnyScene : public engine::SceneSource {
public:
    bool exists(std::string_view) const override { return true; }
    bool build(World&, std::string_view) override { return true; }
};

// Notes when its frame is freed: a routine's locals end with it.
struct FrameEndNote {
    ~FrameEndNote() { stages.push_back("routine freed"); }
};

// Logs only once the wait is over, so its entry marks the place in the frame where such a wait is
// resumed. The next two routines do the same for their own waits.
Routine physicsStepThenLog() {
    co_await wait::physicsStep();
    stages.push_back("routine.physics");
}

Routine nextFrameThenLog() {
    co_await wait::nextFrame();
    stages.push_back("routine.frame");
}

Routine endOfFrameThenLog() {
    co_await wait::endOfFrame();
    stages.push_back("routine.endOfFrame");
}

Routine waitWithALocal() {
    FrameEndNote end;
    // The loop never ends by itself, so the local above is destroyed only when the suspended
    // routine is thrown away.
    for (;;) co_await wait::seconds(1000.0);
}

class WorldFrame : public ::testing::Test {
protected:
    // The list is global, so entries from an earlier test would otherwise carry over into this
    // one.
    void SetUp() override { stages.clear(); }
};

TEST_F(WorldFrame, RunsEachStageInItsPlace) {
    World world;
    world.addSystem(std::make_unique<StageSystem>());
    world.setSceneSource(std::make_shared<AnyScene>());
    GameObject& object = GameObject::create("object");
    auto& recorder = object.addComponent<StageRecorder>();
    GameObject& doomed = GameObject::create("doomed");
    doomed.addComponent<StageRecorder>();
    world.frame(0.01); // starts; no physics step yet
    // The routines start after the first frame, so their waits end in the frame that is compared.
    recorder.startRoutine(physicsStepThenLog());
    recorder.startRoutine(nextFrameThenLog());
    recorder.startRoutine(endOfFrameThenLog());
    // The scene load falls inside the compared frame, between the late updates and the render.
    // Keeping both objects lets them get past it: one survives, and the other goes by its own
    // removal at the end of the frame.
    engine::keepAcrossSceneLoads(object);
    engine::keepAcrossSceneLoads(doomed);
    engine::destroy(doomed);
    // This only asks for the load. Had it happened at once, its entry would be lost in the clear
    // below.
    world.loadScene("Next");
    stages.clear();

    world.frame(0.01); // completes one 0.02 s step
    // A removal waits for the end of the frame: the doomed object still takes its stages.
    const std::vector<std::string> expected = {
        "object.physics", "doomed.physics", "routine.physics", "system.physics",
        "object.update", "doomed.update", "routine.frame", "system.update",
        "object.late", "doomed.late", "system.late", "system.sceneLoaded Next", "system.render",
        "routine.endOfFrame", "doomed.disable", "doomed.destroy", "system.endOfFrame"};
    // Comparing the whole list catches extra calls as well as misplaced ones. In each of the first
    // three stages objects run in creation order, then the routines waiting for that stage, then
    // the system.
    EXPECT_EQ(stages, expected);
}

TEST_F(WorldFrame, EndingAWorldEndsRoutinesThenObjectsLastFirstThenSystems) {
    World outer;
    {
        World inner;
        // The world made last is the current one, so the objects created below belong to inner
        // although outer is still alive.
        EXPECT_EQ(&World::current(), &inner);
        inner.addSystem(std::make_unique<StageSystem>());
        GameObject::create("first").addComponent<StageRecorder>().startRoutine(waitWithALocal());
        GameObject::create("second").addComponent<StageRecorder>();
        inner.frame(0.01);
        // Cleared while inner still lives, so what follows comes from its destructor alone.
        stages.clear();
    }
    const std::vector<std::string> expected = {"routine freed", "second.disable", "second.destroy",
                                               "first.disable",  "first.destroy",  "system gone"};
    EXPECT_EQ(stages, expected);
    // Ending the inner world hands the current place back to the one it had covered.
    EXPECT_EQ(&World::current(), &outer);
}

// Installs a second system from inside its own update call.
class SystemInstaller : public engine::WorldSystem {
public:
    void update(float) override {
        // This adds to the world's systems while the world is calling them. The flag keeps later
        // frames from installing another.
        if (!installed_) engine::World::current().addSystem(std::make_unique<StageSystem>());
        installed_ = true;
    }

private:
    bool installed_ = false;
};

TEST_F(WorldFrame, ASystemInstalledDuringAPassIsCalledFromThenOn) {
    World world;
    world.addSystem(std::make_unique<SystemInstaller>());
    world.frame(0.01);
    ASSERT_NE(world.system<StageSystem>(), nullptr);
    // What the new system did in the frame that installed it is thrown away: the test asks only
    // that the following frame calls it.
    stages.clear();
    world.frame(0.01);
    EXPECT_NE(std::find(stages.begin(), stages.end(), "system.update"), stages.end());
}

} // namespace
