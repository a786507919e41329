/*
 * Checks what engine::instantiate makes from templates and from live objects: where the new
 * objects are placed, when their hooks run, and which objects their references and bindings point
 * to. Probe components write their hooks to a shared journal, which is cleared before each test so
 * that exact sequences can be compared. Most tests start from the pair template, a root "Pair"
 * with a child "Left". LiveCopy changes an instance of it during set-up and then copies that
 * instance.
 */
#include "ContentTestSupport.h"
#include "TestComponents.h"

#include "engine/content/ContentError.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using contenttest::journal;
using contenttest::Probe;
using engine::GameObject;

class Templates : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    // Loaded on first use and kept for the rest of the run. The dereference needs the load to have
    // succeeded.
    static const engine::Template& pair() {
        static const auto loaded = engine::Template::load("@templates/test/pair.json");
        return *loaded;
    }
    // Relies on "Left" being the first child, so the root must have at least one.
    static GameObject& leftOf(GameObject& root) { return root.transform().child(0).gameObject(); }
    engine::World world;
};

// The parent gets both of its hooks before the child gets any. Start hooks wait for the next
// frame.
TEST_F(Templates, AnActiveInstanceIsCreatedAndEnabledInsideTheCallAndStartsNextFrame) {
    GameObject& root = engine::instantiate(pair());
    EXPECT_EQ(journal(), (std::vector<std::string>{"create:Pair", "enable:Pair", "create:Left", "enable:Left"}));
    world.frame(0.02);
    EXPECT_EQ(journal().back(), "start:Left");
    EXPECT_EQ(root.name(), "Pair");
    EXPECT_FLOAT_EQ(leftOf(root).transform().localPosition().x, -1.0f);
}

TEST_F(Templates, EachInstanceReferencesItsOwnObjects) {
    GameObject& first = engine::instantiate(pair());
    GameObject& second = engine::instantiate(pair());
    EXPECT_EQ(first.getComponent<Probe>()->other.get(), &leftOf(first));
    EXPECT_EQ(second.getComponent<Probe>()->other.get(), &leftOf(second));
    EXPECT_EQ(leftOf(second).getComponent<Probe>()->other.get(), &second);
    // Only the second instance's child may receive the call, which shows that bindings are kept
    // apart per instance just like references.
    second.getComponent<Probe>()->fired.invoke();
    EXPECT_TRUE(leftOf(first).getComponent<Probe>()->calls.empty());
    EXPECT_EQ(leftOf(second).getComponent<Probe>()->calls, std::vector<std::string>{"Ping"});
}

TEST_F(Templates, AnInactiveInstanceGetsItsHooksWhenActivated) {
    GameObject& root = engine::instantiate(pair(), nullptr, {.active = false});
    world.frame(0.02);
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(root.activeSelf());
    root.setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"create:Pair", "enable:Pair", "create:Left", "enable:Left"}));
    world.frame(0.02);
    // The four create and enable entries plus one start for each of the two probes.
    EXPECT_EQ(journal().size(), 6u);
}

TEST_F(Templates, PlacesAtAWorldPoseUnderAParent) {
    GameObject& holder = GameObject::create("Holder");
    holder.transform().setPosition({10, 0, 0});
    GameObject& root = engine::instantiate(pair(), {1, 2, 3}, engine::math::euler(0, 90, 0), &holder.transform());
    EXPECT_EQ(root.transform().parent(), &holder.transform());
    EXPECT_FLOAT_EQ(root.transform().position().x, 1.0f);
    // The given position is in world space: 1 in the world under a holder at 10 is 1 - 10 = -9
    // locally.
    EXPECT_FLOAT_EQ(root.transform().localPosition().x, -9.0f);
    EXPECT_NEAR(root.transform().forward().x, 1.0f, 1e-6f);
}

TEST_F(Templates, NestedInstancesApplyTheirSetValues) {
    // Named without ".json" here, while the next test gives the same template with it.
    GameObject& nest = engine::instantiate(*engine::Template::load("@templates/test/nest"));
    GameObject& inner = nest.transform().child(0).gameObject();
    EXPECT_EQ(inner.name(), "Pair");
    EXPECT_EQ(inner.getComponent<Probe>()->label, "nested");
    EXPECT_EQ(leftOf(inner).getComponent<Probe>()->count, 2);
    EXPECT_EQ(nest.getComponent<Probe>()->other.get(), &inner);
    EXPECT_EQ(nest.getComponent<Probe>()->peer.get(), inner.getComponent<Probe>());
}

// Both levels set the label, and "outer" replaces "nested". The child's count of 2, which the
// outer set does not mention, must remain.
TEST_F(Templates, AnOuterSetWinsOverANestedOne) {
    const auto result = contenttest::buildSceneText(
        world, R"({"objects":[{"template":"@templates/test/nest.json","set":{"Pair/TestProbe.label":"outer"}}]})");
    ASSERT_TRUE(result.ok) << result.message;
    GameObject& inner = GameObject::find("Nest")->transform().child(0).gameObject();
    EXPECT_EQ(inner.getComponent<Probe>()->label, "outer");
    EXPECT_EQ(leftOf(inner).getComponent<Probe>()->count, 2);
}

// Loading succeeds, since the loop only shows when the template is instantiated. Whatever was made
// before the error must be gone afterwards.
TEST_F(Templates, ATemplateThatContainsItselfFailsAndLeavesNothing) {
    const auto loop = engine::Template::load("@test-data/content/templates/loop.json");
    ASSERT_TRUE(loop);
    const std::size_t before = world.objectCount();
    try {
        engine::instantiate(*loop);
        // Reached only if nothing was thrown.
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("contains itself"), std::string::npos) << error.what();
    }
    EXPECT_EQ(world.objectCount(), before);
}

TEST_F(Templates, AnEmptyTemplateReferenceThrows) {
    EXPECT_THROW(engine::instantiate(std::shared_ptr<engine::Template>()), engine::MissingReferenceError);
}

// ---- Copies of live objects -------------------------------------------------------------------

class LiveCopy : public Templates {
protected:
    // Prepares one case for each rule of copying: references inside and outside the copied tree,
    // an inactive child, a disabled component, and a scratch value that must not be copied. The
    // journal is cleared last to drop the hooks of this set-up.
    void SetUp() override {
        Templates::SetUp();
        original = &engine::instantiate(pair());
        outsider = &GameObject::create("Outsider");
        Probe& left = *leftOf(*original).getComponent<Probe>();
        left.peer = outsider->addComponent<Probe>();
        left.group = {*outsider, *original};
        left.scratch = 9;
        left.count = 4;
        leftOf(*original).setActive(false);
        original->getComponent<Probe>()->setEnabled(false);
        journal().clear();
    }
    // Not owned here; the objects live in the fixture's world.
    GameObject* original = nullptr;
    GameObject* outsider = nullptr;
};

// References to objects within the original now point to their counterparts in the copy, while
// those to the outsider stay as they were. The group list shows both, element by element.
TEST_F(LiveCopy, RemapsReferencesIntoTheCopyAndKeepsOthers) {
    GameObject& copy = engine::instantiate(*original);
    GameObject& copyLeft = leftOf(copy);
    Probe& root = *copy.getComponent<Probe>();
    Probe& left = *copyLeft.getComponent<Probe>();
    EXPECT_EQ(root.other.get(), &copyLeft);
    EXPECT_EQ(root.peer.get(), &left);
    EXPECT_EQ(left.other.get(), &copy);
    EXPECT_EQ(left.peer.get(), outsider->getComponent<Probe>());
    ASSERT_EQ(left.group.size(), 2u);
    EXPECT_EQ(left.group[0].get(), outsider);
    EXPECT_EQ(left.group[1].get(), &copy);
}

TEST_F(LiveCopy, CopiesDescribedFieldsFlagsAndBindingsOnly) {
    GameObject& copy = engine::instantiate(*original);
    Probe& left = *leftOf(copy).getComponent<Probe>();
    EXPECT_EQ(left.count, 4);
    EXPECT_EQ(left.label, "left");
    // The original holds 9, but scratch is not a described field, so the copy has its default.
    EXPECT_EQ(left.scratch, 0);
    EXPECT_FALSE(leftOf(copy).activeSelf());
    EXPECT_FALSE(copy.getComponent<Probe>()->enabled());
    // The copy's binding calls the copy's child, not the original's.
    copy.getComponent<Probe>()->fired.invoke();
    EXPECT_EQ(left.calls, std::vector<std::string>{"Ping"});
    EXPECT_TRUE(leftOf(*original).getComponent<Probe>()->calls.empty());
}

TEST_F(LiveCopy, KeepsTheWorldPoseWithoutAParentAndTheLocalPoseWithOne) {
    original->transform().setPosition({5, 0, 0});
    GameObject& loose = engine::instantiate(leftOf(*original));
    EXPECT_EQ(loose.transform().parent(), nullptr);
    // The original is at 5 and Left is at -1 relative to it, so the loose copy stays at 4 in the
    // world. Under a parent the local -1 is kept instead.
    EXPECT_FLOAT_EQ(loose.transform().position().x, 4.0f);
    GameObject& placed = engine::instantiate(leftOf(*original), &outsider->transform());
    EXPECT_FLOAT_EQ(placed.transform().localPosition().x, -1.0f);
}

TEST_F(LiveCopy, AnActiveCopyIsCreatedAndEnabledInsideTheCall) {
    leftOf(*original).setActive(true);
    journal().clear();
    engine::instantiate(*original);
    // No "enable:Pair", because set-up disabled the root's probe and the copy takes over that
    // flag.
    EXPECT_EQ(journal(), (std::vector<std::string>{"create:Pair", "create:Left", "enable:Left"}));
}

class Unregistered : public engine::Component {};

// Without a registration the copy cannot be made, and the failed attempt must leave the object
// count unchanged.
TEST_F(LiveCopy, AnUnregisteredComponentCannotBeCopied) {
    leftOf(*original).addComponent<Unregistered>();
    const std::size_t before = world.objectCount();
    EXPECT_THROW(engine::instantiate(*original), engine::ContentError);
    EXPECT_EQ(world.objectCount(), before);
}

} // namespace
