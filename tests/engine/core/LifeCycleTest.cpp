/*
 * Pins down when a component's hooks are called: on activation, in a frame, on disabling and on
 * destruction, and what follows when a hook throws or destroys something. Recording components
 * append "label.hook" lines to the shared vector calls, and the tests step a World with
 * frame(seconds) and compare the lines. Outside a batch, create and enable run at once on an
 * active object, while start waits for a frame. Frame lengths matter: a physics step takes 0.02 s,
 * so shorter frames keep physics lines out until they add up to that.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::World;

std::vector<std::string> calls;

class Recorder : public engine::Component {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void onCreate() override { calls.push_back(label_ + ".create"); }
    void onEnable() override { calls.push_back(label_ + ".enable"); }
    void onStart() override { calls.push_back(label_ + ".start"); }
    void onUpdate() override { calls.push_back(label_ + ".update"); }
    void onPhysicsStep() override { calls.push_back(label_ + ".physics"); }
    void onDisable() override { calls.push_back(label_ + ".disable"); }
    void onDestroy() override { calls.push_back(label_ + ".destroy"); }

private:
    std::string label_;
};

// Adds another recorder to its object from its own start hook.
class Spawner : public engine::Component {
public:
    void onStart() override {
        calls.push_back("spawner.start");
        gameObject().addComponent<Recorder>("spawned");
    }
};

class LifeCycle : public ::testing::Test {
protected:
    // world is built before SetUp runs and torn down after the test body, so lines written outside
    // the body do not reach the next test of this fixture.
    void SetUp() override { calls.clear(); }
    World world;
};

TEST_F(LifeCycle, BatchGivesEveryCreateAndEnableBeforeAnyStart) {
    {
        // While this object lives, adding components runs no hooks, as the empty calls inside the
        // block confirms. The parent links are set inside it too, so the hierarchy is complete
        // before the first hook.
        World::ActivationBatch batch(world);
        GameObject& parent = GameObject::create("parent");
        GameObject& left = GameObject::create("left");
        GameObject& right = GameObject::create("right");
        left.transform().setParent(&parent.transform());
        right.transform().setParent(&parent.transform());
        parent.addComponent<Recorder>("parent");
        left.addComponent<Recorder>("left");
        right.addComponent<Recorder>("right");
        EXPECT_TRUE(calls.empty());
    }
    world.frame(0.01);
    const std::vector<std::string> expected = {
        "parent.create", "parent.enable", "left.create", "left.enable", "right.create", "right.enable",
        "parent.start",  "left.start",    "right.start", "parent.update", "left.update", "right.update"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifeCycle, ComponentAddedDuringStartStartsBeforeItsFirstUpdate) {
    // The spawner's addComponent call runs create and enable of the new recorder at once, in the
    // middle of the start phase; the same frame must still fit in the newcomer's start and its
    // first update.
    GameObject::create("host").addComponent<Spawner>();
    world.frame(0.01);
    const std::vector<std::string> expected = {"spawner.start", "spawned.create", "spawned.enable", "spawned.start",
                                               "spawned.update"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifeCycle, InactiveObjectIsCreatedOnFirstActivation) {
    GameObject& object = GameObject::create("later");
    object.setActive(false);
    object.addComponent<Recorder>("later");
    world.frame(0.01);
    EXPECT_TRUE(calls.empty());
    object.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"later.create", "later.enable"}));
    world.frame(0.01);
    // Only the third and the last line are checked: the two 0.01 s frames add up to one physics
    // step, which may write a line between start and update.
    EXPECT_EQ(calls.back(), "later.update");
    EXPECT_EQ(calls[2], "later.start");
}

TEST_F(LifeCycle, StartPrecedesTheFirstPhysicsStep) {
    GameObject::create("body").addComponent<Recorder>("body");
    world.frame(0.02);
    // Ends the test before the fixed indexes 2 and 3 could read past the end.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[2], "body.start");
    EXPECT_EQ(calls[3], "body.physics");
}

TEST_F(LifeCycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject& object = GameObject::create("doomed");
    object.addComponent<Recorder>("doomed");
    engine::Ref<GameObject> ref(object);
    world.frame(0.01);
    // Only marks the object: ref holds until the coming frame ends, and disable and destroy are
    // then the last two lines.
    engine::destroy(object);
    EXPECT_TRUE(ref);
    world.frame(0.01);
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls.back(), "doomed.destroy");
    EXPECT_EQ(calls[calls.size() - 2], "doomed.disable");
}

TEST_F(LifeCycle, DisabledComponentGetsNoCallsAndNoStart) {
    auto& recorder = GameObject::create("quiet").addComponent<Recorder>("quiet");
    recorder.setEnabled(false);
    world.frame(0.005); // short frames: no physics step in this test
    EXPECT_EQ(calls, (std::vector<std::string>{"quiet.create", "quiet.enable", "quiet.disable"}));
    calls.clear();
    // The component was created before it was disabled, so there is no second create; the start it
    // missed comes in the next frame.
    recorder.setEnabled(true);
    world.frame(0.005);
    EXPECT_EQ(calls, (std::vector<std::string>{"quiet.enable", "quiet.start", "quiet.update"}));
}

TEST_F(LifeCycle, DeactivatingAParentDisablesTheWholeHierarchy) {
    GameObject& parent = GameObject::create("parent");
    GameObject& child = GameObject::create("child");
    child.transform().setParent(&parent.transform());
    child.addComponent<Recorder>("child");
    world.frame(0.01);
    calls.clear();
    parent.setActive(false);
    // The child's own flag stays set; it is the parent's flag that changes what activeInHierarchy
    // reports.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"child.disable"}));
}

TEST_F(LifeCycle, AnErrorInAHookEndsThatCallOnly) {
    struct Thrower : engine::Component {
        void onUpdate() override { throw std::runtime_error("boom"); }
    };
    engine::LogCapture capture;
    GameObject::create("bad").addComponent<Thrower>();
    GameObject::create("good").addComponent<Recorder>("good");
    world.frame(0.01);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(calls.back(), "good.update");
}

TEST_F(LifeCycle, AHookThatDestroysItsOwnObjectAndThenThrowsIsLogged) {
    struct SelfDestroyer : engine::Component {
        void onUpdate() override {
            // The component is already destroyed when the exception leaves the hook, so the error
            // must be logged without relying on it.
            engine::destroyImmediate(gameObject());
            throw std::runtime_error("gone");
        }
    };
    engine::LogCapture capture;
    GameObject::create("short-lived").addComponent<SelfDestroyer>();
    world.frame(0.01);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "gone"));
}

TEST(Refs, ReadEmptyOnceDestroyedAndThrowOnUse) {
    World world;
    GameObject& object = GameObject::create("target");
    // The transform is destroyed with its object, and the reference shows it in three ways: false
    // as a condition, null from get, and an exception through the arrow.
    engine::Ref<engine::Transform> transform(object.transform());
    engine::destroyImmediate(object);
    EXPECT_FALSE(transform);
    EXPECT_EQ(transform.get(), nullptr);
    EXPECT_THROW(transform->position(), engine::MissingReferenceError);
}

TEST(Finders, FindByTagTypeNameAndInactiveChildren) {
    World world;
    GameObject& ui = GameObject::create("UI");
    ui.setTag("UICamera");
    GameObject& hidden = GameObject::create("Hidden");
    hidden.transform().setParent(&ui.transform());
    // An inactive object splits the lookups: GameObject::find skips it, the lookups by type skip
    // it unless passed true, and Transform::find on the parent still reaches it.
    hidden.setActive(false);
    hidden.addComponent<Recorder>("hidden");
    EXPECT_EQ(GameObject::findWithTag("UICamera"), &ui);
    EXPECT_EQ(GameObject::find("Hidden"), nullptr);
    EXPECT_EQ(ui.getComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(ui.getComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(engine::findObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(engine::findObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(ui.transform().find("Hidden"), &hidden.transform());
}

// Destroys its sibling at once from one of its hooks.
class SiblingKiller : public engine::Component {
public:
    enum class When { Enable, Disable, Destroy };
    explicit SiblingKiller(When when) : when_(when) {}
    engine::Ref<engine::Component> victim;
    void onEnable() override { strike(When::Enable, "killer.enable"); }
    void onDisable() override { strike(When::Disable, "killer.disable"); }
    void onDestroy() override { strike(When::Destroy, "killer.destroy"); }

private:
    // Writes its own line before striking, so the victim's lines follow the killer's. The victim
    // is a Ref and reads empty once destroyed, so a second strike does nothing.
    void strike(When when, const char* call) {
        calls.push_back(call);
        if (when == when_ && victim) engine::destroyImmediate(*victim);
    }
    When when_;
};

TEST_F(LifeCycle, AHookThatDestroysASiblingAtOnceWhileTheHooksAreWalked) {
    using When = SiblingKiller::When;
    struct Case {
        const char* name;
        When when;
        bool startActive;
        bool killerLast; // the victim must still be ahead in the walk when it dies (removal walks backwards)
        void (*act)(GameObject&);
        std::vector<std::string> expected;
    };
    // In the last row the components stand as victim, spare, killer. Destroy hooks walk backwards,
    // which would give killer, spare, victim; the strike pulls the victim forward, giving killer,
    // victim, spare. In the row before it the killer stands first and strikes during the disable
    // walk, so the victim's destroy comes before the spare's disable, and the walk back has only
    // spare and killer left.
    const Case cases[] = {
        {"enable on activation", When::Enable, false, false, [](GameObject& o) { o.setActive(true); },
         {"killer.enable", "spare.create", "spare.enable"}}, // the victim was never created
        {"disable on deactivation", When::Disable, true, false, [](GameObject& o) { o.setActive(false); },
         {"killer.disable", "victim.disable", "victim.destroy", "spare.disable"}},
        {"disable on removal", When::Disable, true, false, [](GameObject& o) { engine::destroyImmediate(o); },
         {"killer.disable", "victim.disable", "victim.destroy", "spare.disable", "spare.destroy", "killer.destroy"}},
        {"destroy on removal", When::Destroy, true, true, [](GameObject& o) { engine::destroyImmediate(o); },
         {"victim.disable", "spare.disable", "killer.disable", "killer.destroy", "victim.destroy", "spare.destroy"}},
    };
    for (const Case& c : cases) {
        World caseWorld;
        GameObject& object = GameObject::create("host");
        // The enable case must start inactive: on an active object the killer's enable would run
        // inside addComponent, before victim is set.
        object.setActive(c.startActive);
        SiblingKiller* killer = c.killerLast ? nullptr : &object.addComponent<SiblingKiller>(c.when);
        Recorder& victim = object.addComponent<Recorder>("victim");
        object.addComponent<Recorder>("spare");
        if (!killer) killer = &object.addComponent<SiblingKiller>(c.when);
        killer->victim = victim;
        // Drops the create and enable lines of the set-up, so expected holds only what act causes.
        calls.clear();
        c.act(object);
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

// Only onUpdate: the world drops it from the other frame hooks' lists after one call.
class UpdateOnly : public engine::Component {
public:
    explicit UpdateOnly(std::string label) : label_(std::move(label)) {}
    void onUpdate() override { calls.push_back(label_ + ".update"); }

private:
    std::string label_;
};

TEST_F(LifeCycle, ComponentsLeftOutOfAHookAndRemovedOnesKeepTheOthersCalledInOrder) {
    // Plain components drop out of every hook list, gaps are closed at the end of the frame, and a
    // removal afterwards must still clear its own slot and no other.
    GameObject& object = GameObject::create("host");
    object.addComponent<engine::Component>();
    auto& first = object.addComponent<UpdateOnly>("first");
    object.addComponent<engine::Component>();
    object.addComponent<UpdateOnly>("second");
    object.addComponent<Recorder>("third");
    // Each 0.02 s frame includes a physics step, so the physics list is walked too. The first
    // frame lets the unused entries drop out, and the second walks the shortened lists before the
    // removal.
    world.frame(0.02);
    world.frame(0.02);
    engine::destroyImmediate(first);
    calls.clear();
    world.frame(0.02);
    const std::vector<std::string> expected = {"third.physics", "second.update", "third.update"};
    EXPECT_EQ(calls, expected);
}

} // namespace
