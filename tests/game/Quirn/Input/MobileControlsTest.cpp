/*
 * Feeds scripted touches to the mobile controls and checks which of their static events come out,
 * in what order and with what payload. The fixture sets up a screen size, a camera and the
 * controls; a test then hands a frame's touches to engine::Input and advances the world by one
 * frame, after which EventLog holds what was raised. Input state is global and outlives a test, so
 * the fixture resets it on both sides. The controls stay silent until StartGame(true).
 */
#include "Quirn/Input/MobileControls.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Touch;
using engine::TouchPhase;
using Quirn::Common::MobileControls;

// Anyone listens to the touch events; only MobileControls raises them.
template <class E, class Value> concept RaisableWith = requires(E& event, Value value) { event.raise(value); };
// A plain event satisfies the concept, which shows that the refusals below come from the types of
// the controls' events and not from a concept that is false for everything.
static_assert(RaisableWith<engine::Event<engine::Ray>, engine::Ray>);
static_assert(!RaisableWith<decltype(MobileControls::BeganTouch), engine::Ray>);
static_assert(!RaisableWith<decltype(MobileControls::MovedTouch), engine::Ray>);
static_assert(!RaisableWith<decltype(MobileControls::StationaryTouch), engine::Ray>);
static_assert(!RaisableWith<decltype(MobileControls::EndedTouch), engine::Ray>);
static_assert(!RaisableWith<decltype(MobileControls::MoveTouch), Touch>);
static_assert(!RaisableWith<decltype(MobileControls::ControllerValue), glm::vec2>);

// Records every static event as "Name" (rays are checked through the recorded origins).
struct EventLog {
    // The handlers capture this, so the log has to stay at one address for as long as events can
    // be raised.
    explicit EventLog(const engine::Object& owner) {
        const auto ray = [this](const char* name) {
            return [this, name](engine::Ray r) {
                names.push_back(name);
                rays.push_back(r);
            };
        };
        MobileControls::BeganTouch.add(owner, ray("Began"));
        MobileControls::MovedTouch.add(owner, ray("Moved"));
        MobileControls::StationaryTouch.add(owner, ray("Stationary"));
        MobileControls::EndedTouch.add(owner, ray("Ended"));
        MobileControls::MoveTouch.add(owner, [this](Touch t) {
            names.push_back("MoveTouch");
            touches.push_back(t);
        });
        MobileControls::ControllerValue.add(owner, [this](glm::vec2 v) {
            names.push_back("Controller");
            controller.push_back(v);
        });
    }
    void clear() {
        names.clear();
        rays.clear();
        touches.clear();
        controller.clear();
    }
    // Holds the order across all events, while the three lists below hold payloads by kind. Their
    // indexes do not line up: one move adds three names but a single ray, touch and vector.
    std::vector<std::string> names;
    std::vector<engine::Ray> rays;
    std::vector<Touch> touches;
    std::vector<glm::vec2> controller;
};

class TouchInput : public ::testing::Test {
protected:
    void SetUp() override {
        // Pixel positions in the tests are relative to this size; {270, 480} is the centre of the
        // screen.
        engine::Input::setScreenSize(540, 960);
        engine::Input::setTouches({});
        auto& cameraObject = engine::GameObject::create("ShootingCamera");
        camera = &cameraObject.addComponent<engine::Camera>();
        controls = &engine::GameObject::create("MobileControls").addComponent<MobileControls>();
        controls->camera = camera;
        world.frame(1.0 / 60);
    }
    void TearDown() override { engine::Input::setTouches({}); }

    // The list replaces the last frame's touches instead of adding to them, so a finger that stays
    // down must be listed again in each call.
    void frameWith(std::vector<Touch> touches) {
        engine::Input::setTouches(std::move(touches));
        world.frame(1.0 / 60);
    }
    // Uses the same camera as the controls, so expected rays hold whatever its projection is.
    engine::Ray rayAt(glm::vec2 pixel) const { return camera->screenPointToRay(pixel); }

    // Destroying the world disables the controls, which turns multi-touch off for everyone after.
    struct MultiTouchRestorer {
        ~MultiTouchRestorer() { engine::Input::setMultiTouchEnabled(true); }
    } restorer;
    // Members are destroyed in reverse order: the world goes before the restorer declared above
    // it, which so has the last word on multi-touch. The listener must in turn precede the log
    // that is built from it.
    engine::World world;
    engine::Camera* camera = nullptr;
    MobileControls* controls = nullptr;
    engine::GameObject& listener = engine::GameObject::create("Listener");
    EventLog log{listener};
};

// Position and delta are independent here, so a test may report a movement that its positions do
// not show.
Touch touch(int finger, TouchPhase phase, glm::vec2 position, glm::vec2 delta = {0, 0}) {
    return Touch{finger, phase, position, delta};
}

TEST_F(TouchInput, NothingIsRaisedBeforeTheGameStarts) {
    frameWith({touch(0, TouchPhase::Began, {100, 200})});
    frameWith({touch(0, TouchPhase::Moved, {110, 200}, {10, 0})});
    frameWith({touch(0, TouchPhase::Ended, {110, 200})});
    EXPECT_TRUE(log.names.empty());
    controls->StartGame(true);
    frameWith({touch(0, TouchPhase::Began, {100, 200})});
    EXPECT_EQ(log.names, std::vector<std::string>{"Began"});
    // Stopping the game silences the controls again, so the Ended touch that follows leaves the
    // single Began in the log.
    controls->StartGame(false);
    frameWith({touch(0, TouchPhase::Ended, {100, 200})});
    EXPECT_EQ(log.names.size(), 1u);
}

TEST_F(TouchInput, EachPhaseRaisesItsEvents) {
    controls->StartGame(true);
    // The names are compared in order, so a move must raise Moved, MoveTouch and Controller in
    // that sequence. No case depends on an earlier Began.
    const struct {
        TouchPhase phase;
        std::vector<std::string> raised;
    } cases[] = {
        {TouchPhase::Began, {"Began"}},
        {TouchPhase::Moved, {"Moved", "MoveTouch", "Controller"}},
        {TouchPhase::Stationary, {"Stationary"}},
        {TouchPhase::Ended, {"Ended"}},
        {TouchPhase::Canceled, {}},
    };
    for (const auto& c : cases) {
        log.clear();
        frameWith({touch(0, c.phase, {270, 480}, {4, -3})});
        EXPECT_EQ(log.names, c.raised) << static_cast<int>(c.phase);
    }
}

TEST_F(TouchInput, AMoveCarriesTheRayTheRecordAndTheMovement) {
    controls->StartGame(true);
    // Finger 3 is the only touch, at index 0, so finding 3 in the record shows that the id is
    // passed on and not the index.
    frameWith({touch(3, TouchPhase::Moved, {120, 700}, {6, -2})});
    ASSERT_EQ(log.rays.size(), 1u);
    const engine::Ray expected = rayAt({120, 700});
    EXPECT_NEAR(glm::distance(log.rays[0].direction, expected.direction), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(log.rays[0].origin, expected.origin), 0.0f, 1e-5f);
    ASSERT_EQ(log.touches.size(), 1u);
    EXPECT_EQ(log.touches[0].fingerId, 3);
    EXPECT_EQ(log.controller, std::vector<glm::vec2>{glm::vec2(6, -2)});
    EXPECT_FLOAT_EQ(controls->horizontal, 6.0f);
    EXPECT_FLOAT_EQ(controls->vertical, -2.0f);
}

TEST_F(TouchInput, AHeldFingerRaisesStationaryEachFrameAndLeavesTheControllerSilent) {
    controls->StartGame(true);
    for (int i = 0; i < 3; ++i) frameWith({touch(0, TouchPhase::Stationary, {50, 50}, {1, 2})});
    EXPECT_EQ(log.names, (std::vector<std::string>{"Stationary", "Stationary", "Stationary"}));
    EXPECT_TRUE(log.controller.empty());
    // The two fields follow the touch's delta even in a frame where ControllerValue is not raised.
    EXPECT_FLOAT_EQ(controls->horizontal, 1.0f);
    EXPECT_FLOAT_EQ(controls->vertical, 2.0f);
}

TEST_F(TouchInput, EveryHandlerUsesTheFirstTouch) {
    controls->StartGame(true);
    // Each touch's phase picks a handler, but the handler takes its data from the first touch, so
    // both rays go through {100, 100}.
    frameWith({touch(0, TouchPhase::Began, {100, 100}), touch(1, TouchPhase::Began, {400, 800})});
    EXPECT_EQ(log.names, (std::vector<std::string>{"Began", "Began"}));
    for (const engine::Ray& ray : log.rays)
        EXPECT_NEAR(glm::distance(ray.direction, rayAt({100, 100}).direction), 0.0f, 1e-5f);

    // The second finger moving while the first is held reports the first one's (zero) movement.
    log.clear();
    frameWith({touch(0, TouchPhase::Stationary, {100, 100}), touch(1, TouchPhase::Moved, {420, 800}, {20, 0})});
    EXPECT_EQ(log.names, (std::vector<std::string>{"Stationary", "Moved", "MoveTouch", "Controller"}));
    EXPECT_EQ(log.touches[0].fingerId, 0);
    EXPECT_EQ(log.controller, std::vector<glm::vec2>{glm::vec2(0, 0)});
}

TEST_F(TouchInput, TouchesOverTheUserInterfaceAreIgnoredUnlessFlagIsSet) {
    // A button in the middle of the screen (a 100-unit image on a 1080x1920 canvas: 50 px at 540x960).
    auto& canvas = engine::GameObject::create("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& button = engine::GameObject::create("Button");
    button.transform().setParent(&canvas.transform());
    button.addComponent<engine::Image>();
    world.frame(1.0 / 60);
    controls->StartGame(true);

    frameWith({touch(0, TouchPhase::Began, {270, 480})});
    // The button spans 25 px either side of the centre, so x = 272 is still over it.
    frameWith({touch(0, TouchPhase::Moved, {272, 480}, {2, 0})});
    EXPECT_TRUE(log.names.empty());
    frameWith({touch(0, TouchPhase::Began, {20, 20})});
    EXPECT_EQ(log.names, std::vector<std::string>{"Began"}) << "away from the button";

    log.clear();
    // With the flag set, the same position that was ignored above now raises its event.
    controls->flag = true;
    frameWith({touch(0, TouchPhase::Began, {270, 480})});
    EXPECT_EQ(log.names, std::vector<std::string>{"Began"});
}

TEST_F(TouchInput, MultiTouchFollowsTheComponentsEnabledState) {
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
    // The switch is global in engine::Input, so enabling and disabling this one component changes
    // it for the whole program.
    controls->setEnabled(false);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    controls->setEnabled(true);
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
}

} // namespace
