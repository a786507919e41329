/*
 * Drives the engine's input from synthetic SDL events and checks the touches and button clicks
 * that result. The helpers push mouse or finger events onto SDL's queue, nextFrame() has the pump
 * move them into the touch feed and publishes one frame, and the test reads Input::touches(). The
 * UI tests then also run a world frame, which must come after nextFrame() so that the UI works on
 * the touches just published. Window y grows downwards and touch y upwards, so expected heights
 * are flipped.
 */
#include "RenderFixture.h"

#include "engine/platform/EventPump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <SDL2/SDL.h>

namespace engine::testing {
namespace {

class PlatformInputTest : public RenderTest {
protected:
    void setUpScene() override {
        // SDL's queue is shared by the whole process, so events left from opening the window or
        // from an earlier test would otherwise show up as touches here.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        pump_ = std::make_unique<EventPump>(window(), feed_);
    }

    // Button and motion data overlap in the SDL_Event union, so only the member that matches the
    // type is filled in. x and y are window pixels from the top left.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window().id();
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = window().id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // x and y are fractions of the window from 0 to 1, not pixels, with y measured from the top.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // Pumps the events into the touch list of a new frame.
    const std::vector<Touch>& nextFrame() {
        // A quit event makes pump() return false, so a test that expects one has to call the pump
        // directly.
        EXPECT_TRUE(pump_->pump());
        feed_.publishFrame();
        return Input::touches();
    }

    // Declared before the pump that writes into it, so it is destroyed after it.
    TouchFeed feed_;
    std::unique_ptr<EventPump> pump_;
};

TEST_F(PlatformInputTest, MouseDragBecomesBeganMovedEnded) {
    struct Step {
        Uint32 event;
        glm::ivec2 windowPoint;
        TouchPhase phase;
        glm::vec2 delta;
    };
    // With a height of 480, the drag from window y 200 to 180 goes from touch y 280 to 300, hence
    // the delta of +20; the release at 250 lands on 230, hence -70.
    const Step steps[] = {
        {SDL_MOUSEBUTTONDOWN, {100, 200}, TouchPhase::Began, {0, 0}},
        {SDL_MOUSEMOTION, {130, 180}, TouchPhase::Moved, {30, 20}}, // window y grows downwards
        {SDL_MOUSEMOTION, {130, 180}, TouchPhase::Stationary, {0, 0}},
        {SDL_MOUSEBUTTONUP, {140, 250}, TouchPhase::Ended, {10, -70}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.phase));
        // The stationary step pushes no event: a held button must still yield its touch, with a
        // zero delta.
        if (step.phase != TouchPhase::Stationary) mouse(step.event, step.windowPoint.x, step.windowPoint.y);
        const std::vector<Touch>& touches = nextFrame();
        ASSERT_EQ(touches.size(), 1u);
        EXPECT_EQ(touches[0].fingerId, 0);
        EXPECT_EQ(touches[0].phase, step.phase);
        EXPECT_EQ(touches[0].position, glm::vec2(step.windowPoint.x, kHeight - step.windowPoint.y));
        EXPECT_EQ(touches[0].deltaPosition, step.delta);
    }
    // An ended touch is reported for one frame and then dropped.
    EXPECT_TRUE(nextFrame().empty());
}

TEST_F(PlatformInputTest, MotionWithoutAPressIsNoTouchAndSynthesisedMouseEventsAreIgnored) {
    mouse(SDL_MOUSEMOTION, 50, 50);
    EXPECT_TRUE(nextFrame().empty());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes up from fingers with this id; counting them would report
    // one finger twice.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
    EXPECT_TRUE(nextFrame().empty());
}

TEST_F(PlatformInputTest, TouchFingersFollowTheMouseAsFingerOneAndTwo) {
    finger(SDL_FINGERDOWN, 11, 0.25f, 0.25f);
    finger(SDL_FINGERDOWN, 12, 0.5f, 1.0f);
    const std::vector<Touch> touches = nextFrame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, 1);
    EXPECT_EQ(touches[0].position, glm::vec2(kWidth * 0.25f, kHeight * 0.75f));
    EXPECT_EQ(touches[1].fingerId, 2);
    EXPECT_EQ(touches[1].position, glm::vec2(kWidth * 0.5f, 0.0f));
    // The first finger lifts; a new finger takes the free id.
    finger(SDL_FINGERUP, 11, 0.25f, 0.25f);
    // The lift gets a frame of its own, so id 1 is free before the next finger lands.
    nextFrame();
    finger(SDL_FINGERDOWN, 13, 0.1f, 0.1f);
    const std::vector<Touch> later = nextFrame();
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].fingerId, 1);
    EXPECT_EQ(later[0].phase, TouchPhase::Began);
    EXPECT_EQ(later[1].fingerId, 2);
}

TEST_F(PlatformInputTest, WindowCloseEndsTheRun) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(pump_->pump());
}

TEST_F(PlatformInputTest, APressOnAButtonIsOverUiAndClicksOnceAPressBesideIsNot) {
    GameObject& canvasObject = GameObject::create("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();
    GameObject& buttonObject = GameObject::create("Button");
    buttonObject.transform().setParent(&canvas.transform(), false);
    RectTransform& rect = ensureRectTransform(buttonObject);
    rect.sizeDelta = {400, 200}; // 100 × 50 pixels at the centre of a 270 × 480 window
    buttonObject.addComponent<Image>();
    int clicks = 0;
    buttonObject.addComponent<Button>().onClick.add([&] { ++clicks; });

    // Returns whether the pointer was over the UI while pressed, which is why it is read before
    // the release. The last, eventless frame clears the ended touch, so the next tap starts from
    // nothing.
    const auto tap = [&](int x, int y) {
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        nextFrame();
        world().frame(1.0 / 60.0);
        const bool over = EventSystem::isPointerOverUI(0);
        mouse(SDL_MOUSEBUTTONUP, x, y);
        nextFrame();
        world().frame(1.0 / 60.0);
        nextFrame();
        world().frame(1.0 / 60.0);
        return over;
    };
    EXPECT_TRUE(tap(135, 240));
    EXPECT_EQ(clicks, 1);
    // The button spans x 85 to 185 and y 215 to 265, so this press at x 195 misses by 10 pixels
    // and the next, at y 210, by 5.
    EXPECT_FALSE(tap(135 + 60, 240));
    EXPECT_FALSE(tap(135, 240 - 30));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PlatformInputTest, LosingFocusCancelsHeldTouchesAndClicksNothing) {
    GameObject& canvasObject = GameObject::create("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();
    GameObject& buttonObject = GameObject::create("Button");
    buttonObject.transform().setParent(&canvas.transform(), false);
    ensureRectTransform(buttonObject).sizeDelta = {400, 200};
    buttonObject.addComponent<Image>();
    int clicks = 0;
    buttonObject.addComponent<Button>().onClick.add([&] { ++clicks; });

    mouse(SDL_MOUSEBUTTONDOWN, 135, 240);
    // Half the width and height is the point the mouse holds, so both touches rest on the button.
    finger(SDL_FINGERDOWN, 21, 0.5f, 0.5f);
    nextFrame();
    world().frame(1.0 / 60.0);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window().id();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    const std::vector<Touch> touches = nextFrame();
    ASSERT_EQ(touches.size(), 2u);
    for (const Touch& touch : touches) EXPECT_EQ(touch.phase, TouchPhase::Canceled) << touch.fingerId;
    // The button sees the cancelled touches here and must not take them for a release, which would
    // count as a click.
    world().frame(1.0 / 60.0);
    // The lifts that follow once focus comes back belong to no touch.
    mouse(SDL_MOUSEBUTTONUP, 135, 240);
    finger(SDL_FINGERUP, 21, 0.5f, 0.5f);
    EXPECT_TRUE(nextFrame().empty());
    world().frame(1.0 / 60.0);
    EXPECT_EQ(clicks, 0);
}

} // namespace
} // namespace engine::testing
