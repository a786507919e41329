/*
 * Drives a touch feed with presses, moves, lifts and cancels, publishes frame by frame and checks
 * the touches that Input then lists. Changes that fall between two publishes are spread over later
 * frames instead of being merged. The list in Input is shared state, so both users here empty it
 * when they are done.
 */
#include "engine/input/TouchFeed.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// The phases of finger 0 reported over a few frames, one letter a frame ('-' when absent):
// B began, M moved, S stationary, E ended, C cancelled.
std::string phasesOverFrames(const std::vector<std::function<void(TouchFeed&)>>& frames) {
    TouchFeed feed;
    std::string phases;
    for (const auto& changes : frames) {
        // An empty function stands for a frame without input. Calling it would throw, hence the
        // test.
        if (changes) changes(feed);
        feed.publishFrame();
        const std::vector<Touch>& touches = Input::touches();
        if (touches.empty()) {
            phases += '-';
            continue;
        }
        EXPECT_EQ(touches.size(), 1u);
        // The phase's numeric value picks the letter, so this string depends on the order of the
        // TouchPhase enumerators.
        phases += "BMSEC"[static_cast<int>(touches.front().phase)];
    }
    Input::setTouches({});
    return phases;
}

using Change = std::function<void(TouchFeed&)>;
const Change down = [](TouchFeed& f) { f.press(0, {10, 10}); };
const Change up = [](TouchFeed& f) { f.release(0, {10, 10}); };
const Change drag = [](TouchFeed& f) { f.move(0, {30, 10}); };
const Change tap = [](TouchFeed& f) {
    f.press(0, {10, 10});
    f.release(0);
};
const Change liftAndPress = [](TouchFeed& f) {
    f.release(0, {10, 10});
    f.press(0, {50, 50});
};
const Change cancel = [](TouchFeed& f) { f.cancelAll(); };
const Change pressAndCancel = [](TouchFeed& f) {
    f.press(0, {10, 10});
    f.cancelAll();
};
const Change none;

TEST(TouchFeed, ReportsEachContactOnceAFrameAndNeverMergesTwoTaps) {
    struct Case {
        const char* name;
        std::vector<Change> frames;
        const char* phases;
    };
    // In the row with two taps, frame 1 shows B, frame 2 shows the first E while the second tap
    // waits, then B and E follow, and '-' proves that the queue is empty.
    const Case cases[] = {
        {"press, drag, hold, lift", {down, drag, none, up, none}, "BMSE-"},
        {"tap within one frame", {tap, none, none}, "BE-"},
        {"lift and press again in one frame", {down, liftAndPress, up, none, none}, "BEBE-"},
        {"two taps in one frame each", {tap, tap, none, none, none}, "BEBE-"},
        {"cancelled while held", {down, cancel, none}, "BC-"},
        {"cancelled with a press in line", {down, liftAndPress, cancel, none}, "BE--"}, // never shown
        {"cancelled before it was shown", {pressAndCancel, none}, "--"},
    };
    for (const Case& c : cases) EXPECT_EQ(phasesOverFrames(c.frames), c.phases) << c.name;
}

TEST(TouchFeed, TheLiftIsReportedWhereItHappenedAndTheNextPressWhereItBegan) {
    TouchFeed feed;
    feed.press(0, {10, 10});
    feed.publishFrame();
    feed.release(0, {20, 10});
    feed.press(0, {50, 50});
    // The answer is about the newest contact, which is already down although it has not been
    // listed yet.
    EXPECT_TRUE(feed.isDown(0));
    feed.publishFrame();
    ASSERT_EQ(Input::touches().size(), 1u);
    EXPECT_EQ(Input::touches()[0].position, glm::vec2(20, 10));
    // The delta runs from 10 to 20, the first contact's own path. The jump to the second press at
    // 50 must not leak into it.
    EXPECT_EQ(Input::touches()[0].deltaPosition, glm::vec2(10, 0));
    feed.move(0, {55, 50}); // moves the new contact, which has not been shown yet
    feed.publishFrame();
    ASSERT_EQ(Input::touches().size(), 1u);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(Input::touches()[0].position, glm::vec2(55, 50));
    EXPECT_EQ(Input::touches()[0].deltaPosition, glm::vec2(0));
    Input::setTouches({});
}

} // namespace
} // namespace engine
