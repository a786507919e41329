// The feature's own small toolkit: curves, the two curve tweens, event channels, billboard, keep-alive.
#include "Ludra/Core/AlphaTween.h"
#include "Ludra/Core/AnimationCurve.h"
#include "Ludra/Core/Billboard.h"
#include "Ludra/Core/DontDestroy.h"
#include "Ludra/Core/IntEventChannelSO.h"
#include "Ludra/Core/LudraRandom.h"
#include "Ludra/Core/ScaleTween.h"
#include "Ludra/Core/StringEventChannelSO.h"
#include "Ludra/Core/VoidEventChannelSO.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Ludra::Core;

namespace {

// Steps a bare world by hand and checks the toolkit frame by frame. Curves, random streams and
// event channels are called directly, while tweens, the billboard and the keep-alive component sit
// on objects that world.frame() moves on. A tween is set up through its fields, started by
// PlayTween or by its object becoming active, then read back from the transform or image it
// drives. Who may raise a channel is checked at compile time.
constexpr double kTick = 0.05;

// Time passes in steps of 0.05 s, so four frames cover a 0.2 s delay and ten a 0.5 s tween.
void runFrames(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        world.frame(kTick);
    }
}

} // namespace

TEST(AnimationCurve, EaseInOutIsSlowAtBothEndsAndHoldsOutsideItsKeys) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    EXPECT_GT(ease.Evaluate(0.9f), 0.9f);
    EXPECT_FLOAT_EQ(ease.Evaluate(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(7.0f), 1.0f);

    // The arguments are start time, start value, end time and end value: at time 1 a quarter of
    // the way is done, so 2 + 8 / 4 = 4.
    const AnimationCurve line = AnimationCurve::Linear(0, 2, 4, 10);
    EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 4.0f);
    // A bump: up to 1 and back, through three keys.
    const AnimationCurve bump{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.0f);
    // Midway between the first two keys, whose values 0 and 1 give 0.5.
    EXPECT_FLOAT_EQ(bump.Evaluate(0.25f), 0.5f);
    // A curve without keys has nothing to hold and gives 0.
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(0.3f), 0.0f);
}

TEST(CurveTweens, AScaleTweenWaitsItsDelayFollowsTheCurveAndEndsExactly) {
    engine::World world;
    auto& object = world.createObject("Bar");
    auto& tween = object.addComponent<ScaleTween>();
    tween.animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    tween.initialScale = glm::vec3(0.0f);
    tween.finalScale = glm::vec3(2.0f, 1.0f, 1.0f);
    tween.delayToStart = 0.2f;
    tween.duration = 0.5f;
    tween.PlayTween();
    // The initial scale is applied by PlayTween itself, before any frame and in spite of the
    // delay.
    EXPECT_EQ(object.transform().localScale(), glm::vec3(0.0f));

    runFrames(world, 3); // inside the delay
    EXPECT_EQ(object.transform().localScale().x, 0.0f);
    // Nine frames are 0.45 s, a nominal 0.25 s past the delay. The frame that ends the delay
    // already moves, so x is nearer 1.2 than 1.0, and the wide tolerance allows for that.
    runFrames(world, 6); // half way
    EXPECT_NEAR(object.transform().localScale().x, 1.0f, 0.25f);
    EXPECT_TRUE(tween.IsPlaying());
    runFrames(world, 10);
    EXPECT_EQ(object.transform().localScale(), glm::vec3(2.0f, 1.0f, 1.0f));
    EXPECT_FALSE(tween.IsPlaying());
}

TEST(CurveTweens, ALoopingScaleTweenNeverReachesItsEndAndAnInactiveOneDoesNotStart) {
    engine::World world;
    auto& looping = world.createObject("Pulse").addComponent<ScaleTween>();
    looping.animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    looping.duration = 0.3f;
    looping.loop = true;
    looping.PlayTween();
    float largest = 0.0f;
    // Sixty frames are 3 s, long enough for about ten passes of 0.3 s, so IsPlaying is also
    // checked on frames where a pass ends.
    for (int i = 0; i < 60; ++i) {
        world.frame(kTick);
        largest = std::max(largest, looping.transform().localScale().x);
        EXPECT_TRUE(looping.IsPlaying());
    }
    EXPECT_GT(largest, 0.5f);

    auto& hidden = world.createObject("Hidden");
    hidden.setActive(false);
    auto& idle = hidden.addComponent<ScaleTween>();
    hidden.transform().setLocalScale(glm::vec3(3.0f));
    // On an inactive object the call does nothing at all: not even the initial scale is applied,
    // so the scale of 3 survives.
    idle.PlayTween();
    runFrames(world, 20);
    EXPECT_FALSE(idle.IsPlaying());
    EXPECT_EQ(hidden.transform().localScale(), glm::vec3(3.0f));
}

TEST(CurveTweens, AnAlphaTweenFadesItsOwnImageWhenEnabledAndKeepsItsColour) {
    engine::World world;
    auto& object = world.createObject("Overlay");
    // Kept inactive while the image and tween are set up, so that the activation below is what
    // starts the fade, with its fields already filled in.
    object.setActive(false);
    auto& image = object.addComponent<engine::Image>();
    image.color = engine::Color{0.2f, 0.4f, 0.6f, 0.9f};
    auto& fade = object.addComponent<AlphaTween>();
    fade.from = 1.0f;
    fade.to = 0.0f;
    fade.duration = 0.2f;
    fade.playOnEnable = true;

    object.setActive(true);
    // The fade starts from its own value at once, replacing the image's alpha of 0.9 before a
    // frame has run.
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    runFrames(world, 6);
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);
    EXPECT_FLOAT_EQ(image.color.r, 0.2f);
    EXPECT_FLOAT_EQ(image.color.b, 0.6f);
}

// Listeners use a channel's OnEventRaised; only its RaiseEvent raises it.
template <class Channel, class... Args>
concept RaisableFromOutside = requires(Channel& channel, Args... args) { channel.OnEventRaised.raise(args...); };
struct OpenChannel {
    engine::Event<int> OnEventRaised;
};
// Shows that the concept can hold. Without it, a mistake in the concept would make the three
// refusals below pass for the wrong reason.
static_assert(RaisableFromOutside<OpenChannel, int>);
static_assert(!RaisableFromOutside<IntEventChannelSO, int>);
static_assert(!RaisableFromOutside<StringEventChannelSO, std::string>);
static_assert(!RaisableFromOutside<VoidEventChannelSO>);

// The frames a routine that waits the delay and then steps once a frame gives: the frame that ends
// the delay already moves, a pass ends on the frame its time is reached, and a loop's next pass
// starts on the frame after (showing its first step, not the start).
TEST(CurveTweens, MoveOnTheFramesOfAWaitThenOneStepAFrame) {
    struct Case {
        const char* name;
        float delay;
        float duration;
        bool loop;
        double frameSeconds;
        std::vector<std::pair<int, float>> expected; // scale x after that many frames, 0 → 1
    };
    // With a delay of 0.2 s and frames of 0.05 s, frame 4 ends the wait and moves by 0.05 / 0.5 =
    // 0.1, so frame 13 is the tenth step and reaches 1. The loop moves 0.1 / 0.4 = 0.25 a frame,
    // reaches 1 on frame 4 and shows 0.25 again on frame 5.
    const Case cases[] = {
        {"delayed", 0.2f, 0.5f, false, 0.05, {{3, 0.0f}, {4, 0.1f}, {8, 0.5f}, {12, 0.9f}, {13, 1.0f}, {20, 1.0f}}},
        {"looping", 0.0f, 0.4f, true, 0.1, {{1, 0.25f}, {3, 0.75f}, {4, 1.0f}, {5, 0.25f}, {8, 1.0f}, {9, 0.25f}}},
    };
    for (const Case& c : cases) {
        engine::World world;
        auto& object = world.createObject("Pulse");
        auto& tween = object.addComponent<ScaleTween>();
        tween.animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
        tween.delayToStart = c.delay;
        tween.duration = c.duration;
        tween.loop = c.loop;
        tween.PlayTween();
        int frame = 0;
        for (const auto& [at, x] : c.expected) {
            // The frame count carries over from one expectation to the next, so a case must list
            // its frames in rising order.
            for (; frame < at; ++frame) {
                world.frame(c.frameSeconds);
            }
            EXPECT_NEAR(object.transform().localScale().x, x, 1e-5f) << c.name << ", frame " << at;
        }
        EXPECT_EQ(tween.IsPlaying(), c.loop) << c.name;
    }
}

TEST(CurveTweens, DeactivatingTheObjectStopsTheTweenButDisablingTheComponentDoesNot) {
    for (const bool deactivate : {true, false}) {
        engine::World world;
        auto& object = world.createObject("Bar");
        auto& tween = object.addComponent<ScaleTween>();
        tween.animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
        tween.duration = 0.5f;
        tween.PlayTween();
        runFrames(world, 2);
        if (deactivate) {
            object.setActive(false);
            // Activating the object again must not resume the tween: the scale stays at the 0.2 it
            // had after two frames.
            object.setActive(true);
        } else {
            tween.setEnabled(false);
        }
        runFrames(world, 3);
        // Each frame moves 0.05 / 0.5 = 0.1. The disabled tween runs through all five frames and
        // reaches 0.5.
        EXPECT_NEAR(object.transform().localScale().x, deactivate ? 0.2f : 0.5f, 1e-5f) << deactivate;
        // This holds for the disabled tween too, although its scale is still moving, so a false
        // IsPlaying does not prove that the motion has stopped.
        EXPECT_FALSE(tween.IsPlaying());
    }
}

// The feature's stream follows --seed and leaves the run's global draws as they were.
TEST(LudraRandom, TheStreamRepeatsForASeedAndLeavesTheGlobalDrawsAlone) {
    // Takes the generator by reference, so the eight draws advance it and a second call without a
    // new seed carries on from there.
    const auto draw = [](LudraRandom& random) {
        std::vector<int> values;
        for (int i = 0; i < 8; ++i) {
            values.push_back(random.Next(1000));
        }
        return values;
    };
    engine::Random::seed(11);
    const std::vector<int> global = draw(LudraRandom::Global());
    engine::Random::seed(11);
    const std::vector<int> stream = draw(LudraRandom::Stream());
    // There must be no new seed before this line: the global draws have to match the first run
    // even though the stream has been drawn from in between.
    EXPECT_EQ(draw(LudraRandom::Global()), global);
    EXPECT_NE(stream, global);
    engine::Random::seed(11);
    EXPECT_EQ(draw(LudraRandom::Stream()), stream);
    engine::Random::seed(12);
    EXPECT_NE(draw(LudraRandom::Stream()), stream);
}

TEST(EventChannels, RaiseEveryListenerInOrder) {
    IntEventChannelSO channel;
    std::vector<int> calls;
    channel.RaiseEvent(1); // nobody listens yet
    // The factors 10 and 100 show which listener ran and in what order. The earlier raise of 1 is
    // not replayed to them, or 10 and 100 would be in the list.
    channel.OnEventRaised.add([&](int value) { calls.push_back(value * 10); });
    channel.OnEventRaised.add([&](int value) { calls.push_back(value * 100); });
    channel.RaiseEvent(3);
    EXPECT_EQ(calls, (std::vector<int>{30, 300}));

    VoidEventChannelSO ping;
    int pinged = 0;
    ping.OnEventRaised.add([&] { ++pinged; });
    ping.RaiseEvent();
    EXPECT_EQ(pinged, 1);
}

TEST(Billboard, FacesTheWayTheMetaCameraLooksOnceTheCameraExists) {
    engine::World world;
    auto& marker = world.createObject("Marker");
    marker.addComponent<Billboard>();
    world.frame(kTick);
    // With no camera to follow, the marker keeps its starting direction along +z.
    EXPECT_NEAR(marker.transform().forward().z, 1.0f, 1e-5f);

    auto& camera = world.createObject("Camera");
    camera.setTag("MetaCamera");
    camera.transform().setForward({1, 0, 0});
    world.frame(kTick); // found this frame, turned from the next
    world.frame(kTick);
    EXPECT_NEAR(marker.transform().forward().x, 1.0f, 1e-5f);
    camera.transform().setForward({0, 0, -1});
    // One frame is enough now, because the camera was found earlier and only its direction has
    // changed.
    world.frame(kTick);
    EXPECT_NEAR(marker.transform().forward().z, -1.0f, 1e-5f);
}

namespace {

// Accepts any scene name and builds a single object named after it, so a test can look up what
// belongs to scene A as "A-object".
class TwoScenes : public engine::SceneSource {
public:
    bool exists(std::string_view) const override { return true; }
    bool build(engine::World&, std::string_view name) override {
        engine::GameObject::create(std::string(name) + "-object");
        return true;
    }
};

} // namespace

TEST(DontDestroy, KeepsItsObjectThroughASceneLoad) {
    engine::World world;
    world.setSceneSource(std::make_shared<TwoScenes>());
    ASSERT_TRUE(world.loadSceneNow("A"));
    // Created while scene A is loaded, so without DontDestroy it would be expected to go when B
    // replaces it.
    auto& kept = engine::GameObject::create("Feature");
    kept.addComponent<DontDestroy>();
    // Held through Refs, since a plain reference could not be tested after its object is
    // destroyed.
    engine::Ref<engine::GameObject> keptRef(&kept);
    engine::Ref<engine::GameObject> sceneObject(engine::GameObject::find("A-object"));

    ASSERT_TRUE(world.loadSceneNow("B"));
    world.frame(kTick);

    EXPECT_TRUE(keptRef);
    // Shows that the load really cleared scene A; otherwise the kept object's survival would prove
    // nothing.
    EXPECT_FALSE(sceneObject);
}
