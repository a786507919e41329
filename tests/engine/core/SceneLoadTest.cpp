/*
 * Drives scene changes through a World and checks what is left afterwards. A fixture hands the
 * world an in-memory scene source whose scenes are plain lists of object names, so looking up a
 * name shows which scene has been built. Most tests load A at once, request B, run a frame and
 * then compare the objects, the active scene name or the captured log.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using engine::GameObject;

// Scenes made of named empty objects, enough to watch loads and survivors.
class FakeScenes : public engine::SceneSource {
public:
    // The transparent comparator lets find take a string_view without building a std::string
    // first.
    std::map<std::string, std::vector<std::string>, std::less<>> scenes;
    int builds = 0;
    bool exists(std::string_view name) const override { return scenes.find(name) != scenes.end(); }
    // The lookup result is used unchecked, so the name must be one that exists() accepts.
    bool build(engine::World&, std::string_view name) override {
        ++builds;
        for (const std::string& object : scenes.find(name)->second) GameObject::create(object);
        return true;
    }
};

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        source->scenes = {{"A", {"a1", "a2"}}, {"B", {"b1"}}};
        world.setSceneSource(source);
    }
    engine::World world;
    std::shared_ptr<FakeScenes> source = std::make_shared<FakeScenes>();
};

TEST_F(SceneLoad, ReplacesTheSceneButKeepsSurvivors) {
    ASSERT_TRUE(world.loadSceneNow("A"));
    GameObject& survivor = GameObject::create("survivor");
    engine::keepAcrossSceneLoads(survivor);
    // Taken while a1 is alive, so that it can be seen to turn false once the old scene is gone.
    engine::Ref<GameObject> a1(GameObject::find("a1"));
    world.loadScene("B");
    world.frame(0.1);
    EXPECT_FALSE(a1);
    EXPECT_NE(GameObject::find("b1"), nullptr);
    EXPECT_EQ(GameObject::find("survivor"), &survivor);
    EXPECT_EQ(world.activeSceneName(), "B");
    // The frame lasted 0.1, yet the counter reads zero: it restarts with the switch, not with the
    // request.
    EXPECT_FLOAT_EQ(engine::Time::timeSinceLevelLoad(), 0.0f);
}

TEST_F(SceneLoad, BackgroundLoadWaitsUntilActivationIsAllowed) {
    ASSERT_TRUE(world.loadSceneNow("A"));
    auto operation = world.loadSceneAsync("B");
    // Cleared before the first frame, so none of the five frames below may switch to B.
    operation->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) world.frame(0.1);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(world.activeSceneName(), "A");
    operation->allowSceneActivation = true;
    world.frame(0.1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(world.activeSceneName(), "B");
}

TEST_F(SceneLoad, UnknownScenesAreReportedAndChangeNothing) {
    engine::LogCapture capture;
    ASSERT_TRUE(world.loadSceneNow("A"));
    EXPECT_FALSE(world.sceneExists("Nowhere"));
    world.loadScene("Nowhere");
    world.frame(0.1);
    EXPECT_EQ(world.activeSceneName(), "A");
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Nowhere"));
}

TEST_F(SceneLoad, TheLogNamesEachSceneAsItBecomesActive) {
    engine::LogCapture capture;
    world.loadSceneNow("A");
    world.loadScene("B");
    world.frame(0.1);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Info, "Scene 'A' is active"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Info, "Scene 'B' is active"));
}

TEST_F(SceneLoad, AChildKeptAcrossLoadsLeavesItsParentBehind) {
    ASSERT_TRUE(world.loadSceneNow("A"));
    GameObject& parent = *GameObject::find("a1");
    parent.transform().setPosition({1, 2, 3});
    GameObject& child = GameObject::create("kept child");
    child.transform().setParent(&parent.transform(), false);
    child.transform().setLocalPosition({0, 1, 0});
    // Detaching keeps the world position: the parent's (1, 2, 3) plus the local (0, 1, 0) gives
    // the (1, 3, 3) expected after the load.
    engine::keepAcrossSceneLoads(child);
    EXPECT_EQ(child.transform().parent(), nullptr);
    engine::Ref<GameObject> oldParent(parent);
    world.loadScene("B");
    world.frame(0.1);
    EXPECT_FALSE(oldParent);
    EXPECT_EQ(GameObject::find("kept child"), &child);
    EXPECT_EQ(child.transform().position(), glm::vec3(1, 3, 3));
}

} // namespace
