#include "TestComponents.h"

#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using contenttest::journal;
using contenttest::LoudProbe;
using contenttest::Probe;
using engine::GameObject;

class ContentScene : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        world.setSceneSource(std::make_shared<engine::ContentSceneSource>());
        ASSERT_TRUE(world.loadSceneNow("test/Parented"));
    }
    static Probe& probeOf(const char* name) {
        GameObject* object = GameObject::find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->getComponent<Probe>();
    }
    engine::World world;
};

TEST_F(ContentScene, BuildsTheHierarchyWithItsPoses) {
    GameObject& parent = *GameObject::find("Parent");
    ASSERT_EQ(parent.transform().childCount(), 2);
    EXPECT_EQ(parent.transform().child(0).gameObject().name(), "ChildA");
    EXPECT_EQ(parent.transform().child(1).gameObject().name(), "ChildB");
    EXPECT_EQ(parent.tag(), "Player");
    EXPECT_EQ(parent.layer(), 8);
    const glm::vec3 childA = parent.transform().child(0).position();
    EXPECT_FLOAT_EQ(childA.y, 3.0f);
    EXPECT_FLOAT_EQ(childA.x, 1.0f);
    const glm::vec3 forwardOfB = parent.transform().child(1).forward();
    EXPECT_NEAR(forwardOfB.x, 1.0f, 1e-6f); // +90 degrees about y turns forward to the right
    EXPECT_FALSE(GameObject::find("Sleeper")); // inactive objects are built but not found
}

TEST_F(ContentScene, CreatesAndEnablesEverythingBeforeAnyStart) {
    const std::vector<std::string> expected{"create:Parent", "enable:Parent", "create:ChildA", "enable:ChildA",
                                            "create:ChildB", "enable:ChildB", "create:ScenePair", "enable:ScenePair",
                                            "create:Left",   "enable:Left"};
    EXPECT_EQ(journal(), expected);
    world.frame(0.02);
    ASSERT_EQ(journal().size(), expected.size() + 5);
    EXPECT_TRUE(std::all_of(journal().begin() + 10, journal().end(), [](const std::string& line) { return line.starts_with("start:"); }));
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "start:Sleeper"), 0);
}

TEST_F(ContentScene, ResolvesReferencesToObjectsComponentsAndTransforms) {
    Probe& parent = probeOf("Parent");
    GameObject& childA = *GameObject::find("ChildA");
    GameObject& childB = *GameObject::find("ChildB");
    EXPECT_EQ(parent.other.get(), &childA);
    EXPECT_EQ(parent.peer.get(), childB.getComponent<LoudProbe>()); // a derived type answers to its base's name
    EXPECT_EQ(parent.anchor.get(), &childB.transform());
    ASSERT_EQ(parent.group.size(), 2u);
    EXPECT_EQ(parent.group[1].get(), &childB);
    EXPECT_FLOAT_EQ(childB.getComponent<LoudProbe>()->volume, 0.25f);
    EXPECT_EQ(childB.getComponent<LoudProbe>()->label, "b");

    parent.fired.invoke();
    EXPECT_EQ(childA.getComponent<Probe>()->count, 5);
}

TEST_F(ContentScene, TemplateInstancesTakeTheirPlacementAndSetValues) {
    GameObject& pair = *GameObject::find("ScenePair");
    EXPECT_FLOAT_EQ(pair.transform().position().z, 10.0f);
    Probe& root = *pair.getComponent<Probe>();
    EXPECT_EQ(root.count, 3);
    EXPECT_EQ(root.label, "pair");
    GameObject& left = pair.transform().child(0).gameObject();
    EXPECT_EQ(root.other.get(), &left);
    // A reference written in the scene's "set" names the scene's objects.
    EXPECT_EQ(left.getComponent<Probe>()->other.get(), GameObject::find("Parent"));
}

TEST(ContentSceneSourceTest, AcceptsOnlySceneNamesInsideItsFolder) {
    const engine::ContentSceneSource source;
    EXPECT_TRUE(source.exists("test/Parented"));
    EXPECT_FALSE(source.exists("Parented"));
    EXPECT_FALSE(source.exists("../scenes/test/Parented"));
    EXPECT_FALSE(source.exists("/etc/passwd"));
}

TEST(ContentSceneSourceTest, AFailedSceneLogsOneMessageAndLeavesNothing) {
    engine::World world;
    world.setSceneSource(std::make_shared<engine::ContentSceneSource>(
        std::filesystem::path(WAKEFIRE_SOURCE_DIR) / "content/test-data/content/scenes"));
    engine::LogCapture capture;
    world.loadSceneNow("Broken");
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error,
                                 "Broken.scene.json: object 'UI/levelText', component TestProbe, field 'count': "
                                 "expected an integer, got a string"));
}

} // namespace
