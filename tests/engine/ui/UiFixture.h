/*
 * Gives UI tests a small world with one canvas, and turns scripted finger movements into frames.
 * Tests build elements under the canvas, then call the touch helpers; these queue a change in the
 * feed, publish it and step the world by 1/60 s. Anything queued directly on the feed takes effect
 * with the next frame.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/TouchFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace engine::testing {

// A world with the UI system on a screen the size of the reference resolution, so canvas units are
// pixels (origin bottom-left, the canvas centre at 540, 960).
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Input::setScreenSize(1080, 1920);
        Input::setTouches({});
        ui_ = &world_.addSystem(std::make_unique<UiSystem>(world_));
        canvas_ = &GameObject::create("Canvas").addComponent<Canvas>();
    }
    // The input state is static and outlives the fixture, so touches are cleared here to keep them
    // out of the next test.
    ~UiTest() override { Input::setTouches({}); }

    RectTransform& element(const char* name, glm::vec2 size, glm::vec2 position = {0, 0}, GameObject* parent = nullptr) {
        GameObject& object = GameObject::create(name);
        object.transform().setParent(parent ? &parent->transform() : &canvas_->transform(), false);
        RectTransform& rect = ensureRectTransform(object);
        rect.sizeDelta = size;
        rect.anchoredPosition = position;
        return rect;
    }

    // One frame with these touch changes.
    void frame() {
        // Publishing comes first so that the world step already sees this frame's touches.
        feed_.publishFrame();
        world_.frame(1.0 / 60.0);
    }
    void press(glm::vec2 at, int finger = 0) {
        feed_.press(finger, at);
        frame();
    }
    void moveTo(glm::vec2 at, int finger = 0) {
        feed_.move(finger, at);
        frame();
    }
    void release(glm::vec2 at, int finger = 0) {
        feed_.release(finger, at);
        frame();
    }
    // Takes three frames: down, up, and one more with no touch change.
    void tap(glm::vec2 at) {
        press(at);
        release(at);
        frame();
    }

    static constexpr glm::vec2 kCentre{540, 960};

    World world_;
    UiSystem* ui_ = nullptr;
    Canvas* canvas_ = nullptr;
    TouchFeed feed_;
};

} // namespace engine::testing
