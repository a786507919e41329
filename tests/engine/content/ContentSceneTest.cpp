/*
 * Checks scenes built from JSON files, in three parts. The first fixture loads one shared test
 * scene and looks at its hierarchy, life cycle order, references and template instances. The two
 * plain tests cover which scene names a source accepts and what a broken scene leaves behind. The
 * last fixture writes its own small scenes to a temporary folder, asks the world to switch to one
 * that cannot be built, and checks which scene is active afterwards.
 */
#include "TestComponents.h"

#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using contenttest::journal;
using contenttest::LoudProbe;
using contenttest::Probe;
using engine::GameObject;

class ContentScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is shared between tests, so it is cleared before the load; otherwise entries
        // from an earlier scene would break the exact comparison of its lines.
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
    // An assertion that stops the test, since the lines below index both children.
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
    // An object is created and enabled before the next one is created, parents ahead of their
    // children. The inactive Sleeper has no entry at all.
    const std::vector<std::string> expected{"create:Parent", "enable:Parent", "create:ChildA", "enable:ChildA",
                                            "create:ChildB", "enable:ChildB", "create:ScenePair", "enable:ScenePair",
                                            "create:Left",   "enable:Left"};
    EXPECT_EQ(journal(), expected);
    world.frame(0.02);
    // Ten entries exist after loading, a create and an enable for five objects. The first frame
    // adds their five starts, which is why the next check begins at index 10.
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

    // The event is bound in the scene file, so raising it shows that its target was resolved to
    // ChildA too.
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
    // This reference points inside the instance, at its own child, unlike the one checked below,
    // which reaches an object of the surrounding scene.
    EXPECT_EQ(root.other.get(), &left);
    // A reference written in the scene's "set" names the scene's objects.
    EXPECT_EQ(left.getComponent<Probe>()->other.get(), GameObject::find("Parent"));
}

TEST(ContentSceneSourceTest, AcceptsOnlySceneNamesInsideItsFolder) {
    const engine::ContentSceneSource source;
    EXPECT_TRUE(source.exists("test/Parented"));
    // The name must include the subfolder; the source does not search for a matching file name.
    EXPECT_FALSE(source.exists("Parented"));
    // This path would lead back to the existing scene, yet it is refused because it climbs out of
    // the folder on the way.
    EXPECT_FALSE(source.exists("../scenes/test/Parented"));
    EXPECT_FALSE(source.exists("/etc/passwd"));
}

TEST(ContentSceneSourceTest, AFailedSceneLogsOneMessageAndLeavesNothing) {
    engine::World world;
    world.setSceneSource(std::make_shared<engine::ContentSceneSource>(
        std::filesystem::path(WAKEFIRE_SOURCE_DIR) / "content/test-data/content/scenes"));
    engine::LogCapture capture;
    world.loadSceneNow("Broken");
    // Nothing of the failed scene may stay in the world, not even objects built before the bad
    // field was reached.
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error,
                                 "Broken.scene.json: object 'UI/levelText', component TestProbe, field 'count': "
                                 "expected an integer, got a string"));
}

// A switch to a scene that cannot be built (damaged, or not there at all) must not strand the player
// in an empty world: the current scene stays, or the fallback scene takes over.
class FailedSwitch : public ::testing::Test {
protected:
    // Home is a good starting scene, Safe a good fallback, and Damaged fails because a string
    // stands where its count needs an integer. No file is written for "Missing", which makes it
    // the case of an absent scene.
    void SetUp() override {
        const auto folder = std::filesystem::temp_directory_path() / ("wakefire-switch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        write(folder / "Home.scene.json", R"({"objects":[{"name":"HomeObject"}]})");
        write(folder / "Safe.scene.json", R"({"objects":[{"name":"SafeObject"}]})");
        write(folder / "Damaged.scene.json", R"({"objects":[{"name":"Half","components":[{"type":"TestProbe","count":"x"}]}]})");
        folder_ = folder;
        world.setSceneSource(std::make_shared<engine::ContentSceneSource>(folder));
        ASSERT_TRUE(world.loadSceneNow("Home"));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    static void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
    void switchTo(const std::string& scene) {
        // Unlike loadSceneNow(), this only requests the switch, which is carried out during later
        // frames. Three frames leave room for the failure and for a fallback scene to load.
        world.loadScene(scene);
        for (int i = 0; i < 3; ++i) world.frame(1.0 / 60.0);
    }

    engine::World world;
    std::filesystem::path folder_;
};

TEST_F(FailedSwitch, TheCurrentSceneStaysWhenTheNextCannotBeBuilt) {
    // Both failures run in one world, so the second starts from a Home that survived the first,
    // and the counter checked at the end reaches 2.
    for (const char* scene : {"Damaged", "Missing"}) {
        engine::LogCapture capture;
        switchTo(scene);
        EXPECT_EQ(world.activeSceneName(), "Home") << scene;
        EXPECT_NE(engine::GameObject::find("HomeObject"), nullptr) << scene;
        // The half-built object of the damaged scene must not remain beside those of Home.
        EXPECT_EQ(engine::GameObject::find("Half"), nullptr) << scene;
        EXPECT_GE(capture.count(engine::LogLevel::Error), 1) << scene;
    }
    EXPECT_EQ(world.failedSceneSwitches(), 2);
}

TEST_F(FailedSwitch, TheFallbackSceneTakesOverAFailedSwitch) {
    world.setFallbackScene("Safe");
    engine::LogCapture capture;
    switchTo("Damaged");
    EXPECT_EQ(world.activeSceneName(), "Safe");
    EXPECT_NE(engine::GameObject::find("SafeObject"), nullptr);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Scene 'Damaged' failed; going to 'Safe' instead"));
    // Moving on to the fallback is part of the same failed switch and does not raise the count
    // again.
    EXPECT_EQ(world.failedSceneSwitches(), 1);
}

TEST_F(FailedSwitch, AMissingSceneNamesTheFolderItWasLookedFor) {
    engine::LogCapture capture;
    switchTo("Missing");
    // The message carries the folder searched, so a wrong content path can be told from a wrong
    // scene name.
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Scene 'Missing' is not part of the game (looked in " + folder_.string() + ")"));
}

} // namespace
