/*
 * Drives an Animator through a small three-state controller by stepping a world 0.02 seconds at a
 * time, then reads the state name and the object's local x. Every clip keeps x in a range of its
 * own, so the position tells which clip is playing and how far it has got. Tests that need a fade
 * or events change the shared controller or its clips after SetUp and before the first frame. The
 * curve test at the end checks key interpolation without a world.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The single track has a key at each end, so x moves in a straight line from fromX to toX over
// length seconds while y and z stay 0.
std::shared_ptr<AnimationClip> clip(const char* name, float length, bool loop, float fromX, float toX) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    TransformTrack track;
    track.position.keys = {{0.0f, {fromX, 0, 0}}, {length, {toX, 0, 0}}};
    c->tracks.push_back(track);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_.addSystem(std::make_unique<RenderSystem>(world_));
        controller_ = std::make_shared<AnimatorController>();
        controller_->parameters = {{"go", AnimatorParameterType::Trigger},
                                   {"dead", AnimatorParameterType::Bool},
                                   {"speed", AnimatorParameterType::Float}};
        // Idle covers 0 to 1, Run 10 to 20 and Death stays at -5, so no two clips can be mistaken
        // for each other. Idle is listed first and is the state that plays before any parameter is
        // set.
        controller_->states = {{"Idle", clip("Idle", 1.0f, true, 0, 1)},
                               {"Run", clip("Run", 0.5f, false, 10, 20)},
                               {"Death", clip("Death", 1.0f, false, -5, -5)}};
        // Run leaves without a condition once its exit time of 1.0 is reached, which is the whole
        // clip, or 0.5 seconds. An empty source name matches whatever state is current.
        controller_->transitions = {
            {"Idle", "Run", {{"go", ConditionMode::If}}},
            {"Run", "Idle", {}, true, 1.0f},
            {"", "Death", {{"dead", ConditionMode::If}}},
        };
        object_ = &GameObject::create("Animated");
        animator_ = &object_->addComponent<Animator>();
        animator_->controller = controller_;
    }
    void run(double seconds) {
        // The small tolerance keeps rounding in the summed steps from adding a frame: run(0.1) is
        // meant to be five steps.
        for (double t = 0; t < seconds - 1e-9; t += 0.02) world_.frame(0.02);
    }
    float x() const { return object_->transform().localPosition().x; }

    World world_;
    std::shared_ptr<AnimatorController> controller_;
    GameObject* object_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, PlaysTheDefaultStateAndLoopsIt) {
    run(0.5);
    EXPECT_EQ(animator_->currentStateName(), "Idle");
    // Idle moves x by 0.02 a frame, so the tolerance allows about two frames either way.
    EXPECT_NEAR(x(), 0.5f, 0.05f);
    run(1.0);
    EXPECT_NEAR(x(), 0.5f, 0.05f) << "one loop later";
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsUsedUp) {
    run(0.1);
    animator_->setTrigger("go");
    run(0.04);
    EXPECT_EQ(animator_->currentStateName(), "Run");
    EXPECT_FALSE(animator_->getBool("go")) << "the trigger is consumed";
    run(0.6); // the run ends and exits back to idle by exit time
    EXPECT_EQ(animator_->currentStateName(), "Idle");
    run(0.3);
    EXPECT_EQ(animator_->currentStateName(), "Idle") << "no trigger left to fire again";
}

TEST_F(AnimatorTest, AnyStateTransitionsOnABool) {
    animator_->setBool("dead", true);
    run(0.1);
    EXPECT_EQ(animator_->currentStateName(), "Death");
    EXPECT_FLOAT_EQ(x(), -5.0f);
    run(0.5);
    EXPECT_EQ(animator_->currentStateName(), "Death") << "an any-state transition does not restart its own target";
}

TEST_F(AnimatorTest, CrossFadeBlendsThePoses) {
    controller_->transitions[0].duration = 0.2f;
    animator_->setTrigger("go");
    run(0.1);
    EXPECT_TRUE(animator_->isInTransition());
    // Halfway through the fade Idle is near 0.1 and Run near 12, so an even mix is about 6. The
    // two bounds rule out either clip playing alone.
    EXPECT_GT(x(), 1.0f);
    EXPECT_LT(x(), 11.0f);
    run(0.2);
    EXPECT_FALSE(animator_->isInTransition());
}

TEST_F(AnimatorTest, EventsCallHandlersOncePerPass) {
    controller_->states[0].clip->events = {{0.25f, "Step"}};
    int steps = 0, raised = 0;
    animator_->onEventCall("Step", [&](const AnimationEvent&) { ++steps; });
    animator_->eventRaised.add([&](const AnimationEvent& e) { raised += e.function == "Step"; });
    run(0.2);
    EXPECT_EQ(steps, 0);
    run(0.1);
    EXPECT_EQ(steps, 1);
    // The clock stands at about 0.3 and moves on to 2.3, passing 1.25 and 2.25. With the first
    // call at 0.25 that makes three.
    run(2.0);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(raised, 3);
}

TEST_F(AnimatorTest, ContentMethodCallReceivesTheEventsTarget) {
    controller_->states[0].clip->events = {{0.1f, "Land", "dust"}};
    GameObject* target = nullptr;
    std::string argument;
    Animator::setContentMethodCall([&](GameObject& object, const AnimationEvent& e) {
        target = &object;
        argument = e.stringParameter;
        return true;
    });
    run(0.2);
    // The handler is static and captures locals of this test by reference, so it has to be removed
    // before they go out of scope.
    Animator::setContentMethodCall(nullptr);
    EXPECT_EQ(target, object_);
    EXPECT_EQ(argument, "dust");
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    LogCapture capture;
    animator_->setBool("missing", true);
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "missing"));
    animator_->setFloat("dead", 1.0f);
    EXPECT_FALSE(animator_->getBool("dead"));
    animator_->setFloat("speed", 2.5f);
    EXPECT_FLOAT_EQ(animator_->getFloat("speed"), 2.5f);
}

TEST(VectorCurve, InterpolatesBetweenKeysAndHoldsOutside) {
    VectorCurve curve;
    curve.keys = {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}, {3.0f, {10, 4, 0}}};
    EXPECT_EQ(curve.evaluate(-1.0f), glm::vec3(0, 0, 0));
    EXPECT_EQ(curve.evaluate(0.5f), glm::vec3(5, 0, 0));
    // The keys are unevenly spaced: 2.0 is halfway between 1.0 and 3.0, so y is half of 4 while x
    // holds at 10.
    EXPECT_EQ(curve.evaluate(2.0f), glm::vec3(10, 2, 0));
    EXPECT_EQ(curve.evaluate(9.0f), glm::vec3(10, 4, 0));
}

} // namespace
} // namespace engine
