/*
 * Exercises buttons, sliders, scroll views and filled images through real touches and layout. Each
 * fixture builds its widget around the screen centre, and callbacks count clicks or collect values
 * that the tests compare after the frames have run. Expected positions follow from the element
 * sizes in canvas units, which equal pixels here. The scroll fixtures build on each other: the
 * masked one adds rows that the viewport cuts or hides.
 */
#include "UiFixture.h"

#include <cmath>
#include <limits>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

class ButtonTest : public UiTest {
protected:
    ButtonTest() {
        // Centred on the screen, the button covers x 390..690 and y 910..1010; the touch positions
        // in the tests are chosen against these edges.
        RectTransform& rect = element("Button", {300, 100});
        image_ = &rect.gameObject().addComponent<Image>();
        button_ = &rect.gameObject().addComponent<Button>();
        button_->onClick.add([this] { ++clicks_; });
        // The label covers the whole button and is a raycast target itself, so a touch that lands
        // on the text has to find its way to the button in the parent.
        RectTransform& label = element("Label", {300, 100}, {}, &rect.gameObject());
        label.gameObject().addComponent<Text>().text = "OK";
    }
    Image* image_;
    Button* button_;
    int clicks_ = 0;
};

TEST_F(ButtonTest, ClicksOnceWhenATouchGoesDownAndUpOnIt) {
    struct Case {
        const char* name;
        glm::vec2 down, up;
        int clicks;
    };
    // A click needs both ends of the touch on the button. For example, 540 + 400 = 940 lies right
    // of the edge at 690, and 540 + 160 = 700 misses it by 10.
    const Case cases[] = {
        {"tap on it", kCentre, kCentre, 1},
        {"tap on the label", kCentre + glm::vec2(100, 40), kCentre + glm::vec2(100, 40), 1},
        {"slide off before lifting", kCentre, kCentre + glm::vec2(400, 0), 0},
        {"slide on from outside", kCentre + glm::vec2(0, 300), kCentre, 0},
        {"tap beside it", kCentre + glm::vec2(160, 0), kCentre + glm::vec2(160, 0), 0},
    };
    for (const Case& c : cases) {
        clicks_ = 0;
        press(c.down);
        moveTo(c.up);
        release(c.up);
        // A spare frame lets a late or doubled click show up before the count is compared.
        frame();
        EXPECT_EQ(clicks_, c.clicks) << c.name;
    }
}

TEST_F(ButtonTest, NotInteractableOrSwitchedOffByAGroupItDoesNotClick) {
    button_->interactable = false;
    tap(kCentre);
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(image_->tint(), button_->colors.disabled);
    button_->interactable = true;
    // The group sits on the canvas, an ancestor of the button, so its switch has to reach down the
    // hierarchy while the button's own flag stays true.
    CanvasGroup& group = canvas_->gameObject().addComponent<CanvasGroup>();
    group.interactable = false;
    tap(kCentre);
    EXPECT_EQ(clicks_, 0);
    group.interactable = true;
    tap(kCentre);
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(image_->color, Color::white()) << "tints never touch the graphic's own colour";
}

TEST_F(ButtonTest, ALiftAndANewPressInOneFrameAreTwoTaps) {
    press(kCentre);
    // Both changes go into the feed before a single frame, so the order of events within the frame
    // must survive. Looking only at the state at the end of the frame would show a finger that
    // never lifted.
    feed_.release(0, kCentre);
    feed_.press(0, kCentre);
    frame();
    EXPECT_EQ(clicks_, 1);
    // Ends the second press, which has been held since the shared frame.
    release(kCentre);
    frame();
    EXPECT_EQ(clicks_, 2);
}

TEST_F(ButtonTest, ACancelledTouchDoesNotClick) {
    press(kCentre);
    feed_.cancelAll(); // the window lost focus while the button was held
    frame();
    EXPECT_FALSE(button_->isPressed());
    EXPECT_EQ(image_->tint(), button_->colors.normal);
    frame();
    EXPECT_EQ(clicks_, 0);
    // The same finger works again after the cancel, so no pressed state is left behind.
    tap(kCentre);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, TintsWhilePressed) {
    press(kCentre);
    EXPECT_EQ(image_->tint(), button_->colors.pressed);
    release(kCentre);
    EXPECT_EQ(image_->tint(), button_->colors.normal);
}

TEST_F(ButtonTest, ACoveringImageTakesTheTouch) {
    // Created after the button under the same canvas, the cover lies on top and fills the whole
    // screen. Its alpha of zero does not take it out of hit testing.
    element("Cover", {1080, 1920}).gameObject().addComponent<Image>().color = Color::clear();
    tap(kCentre);
    EXPECT_EQ(clicks_, 0) << "an invisible raycast target still catches touches";
}

TEST_F(ButtonTest, PointerOverUiByFinger) {
    struct Case {
        const char* name;
        glm::vec2 at;
        bool over;
    };
    const Case cases[] = {{"on the button", kCentre, true}, {"beside it", kCentre + glm::vec2(200, 0), false}};
    for (const Case& c : cases) {
        // Finger 3 rather than the default 0 shows that the query looks up the finger by its id.
        feed_.press(3, c.at);
        frame();
        EXPECT_EQ(EventSystem::isPointerOverUI(3), c.over) << c.name;
        EXPECT_FALSE(EventSystem::isPointerOverUI(4)) << "no such finger";
        feed_.release(3, c.at);
        frame();
    }
}

TEST_F(ButtonTest, GroupsThatDoNotBlockRaycastsAndDisabledCanvasesAreNotOverUi) {
    CanvasGroup& group = canvas_->gameObject().addComponent<CanvasGroup>();
    // No frame runs in this test, so each query has to read the current flags and not a result
    // kept from the last frame.
    group.blocksRaycasts = false;
    EXPECT_FALSE(EventSystem::isPointerOverUI(kCentre));
    group.blocksRaycasts = true;
    EXPECT_TRUE(EventSystem::isPointerOverUI(kCentre));
    canvas_->setEnabled(false);
    EXPECT_FALSE(EventSystem::isPointerOverUI(kCentre));
    canvas_->setEnabled(true);
    image_->raycastTarget = false;
    EXPECT_TRUE(EventSystem::isPointerOverUI(kCentre)) << "the label is still a target";
}

class SliderTest : public UiTest {
protected:
    SliderTest() {
        // The track covers x 40..1040, so with the range 10..20 every 100 pixels stand for one
        // unit of value.
        RectTransform& rect = element("Slider", {1000, 50});
        RectTransform& fill = element("Fill", {0, 0}, {}, &rect.gameObject());
        fill.stretchToParent();
        fill.gameObject().addComponent<Image>();
        slider_ = &rect.gameObject().addComponent<Slider>();
        slider_->fillRect = fill;
        slider_->minValue = 10;
        slider_->maxValue = 20;
        slider_->onValueChanged.add([this](float v) { changes_.push_back(v); });
        fill_ = &fill;
    }
    Slider* slider_;
    RectTransform* fill_;
    std::vector<float> changes_;
};

TEST_F(SliderTest, ValueIsClampedAndChangesAreReported) {
    // Only real changes are reported: the repeated 15 is silent, 99 is clamped to 20, and NaN
    // falls back to the minimum 10. The silent set to 12 leaves no entry but still moves the
    // value, giving (12 - 10) / 10 = 0.2.
    slider_->setValue(15);
    slider_->setValue(15);
    slider_->setValue(99);
    slider_->setValue(std::nanf(""));
    slider_->setValueWithoutNotify(12);
    EXPECT_EQ(changes_, (std::vector<float>{15, 20, 10}));
    EXPECT_FLOAT_EQ(slider_->normalizedValue(), 0.2f);
    slider_->wholeNumbers = true;
    // 0.46 of the range is 14.6, which whole numbers round to 15.
    slider_->setNormalizedValue(0.46f);
    EXPECT_FLOAT_EQ(slider_->value(), 15);
}

TEST_F(SliderTest, TheFillSpansTheValueAndDraggingSetsIt) {
    slider_->setValue(17.5f);
    ui_->layout();
    glm::vec3 corners[4];
    fill_->worldCorners(corners);
    // 17.5 is three quarters of the way from 10 to 20, and three quarters of the 1000 wide track
    // is 750. Corners 0 and 2 are opposite ones, so their x difference is the width.
    EXPECT_FLOAT_EQ(corners[2].x - corners[0].x, 750);
    // The press alone already sets the value: 100 of 1000 pixels is a tenth of the range. The drag
    // that follows goes past the end of the fill, the only graphic here, and must still be
    // tracked.
    press({40 + 100, 960});
    EXPECT_NEAR(slider_->value(), 11.0f, 1e-4f);
    moveTo({40 + 900, 960});
    EXPECT_NEAR(slider_->value(), 19.0f, 1e-4f);
    release({40 + 900, 960});
    slider_->interactable = false;
    // The middle of the track would mean 15, so a value that stays at 19 shows the press was
    // ignored.
    press({540, 960});
    EXPECT_NEAR(slider_->value(), 19.0f, 1e-4f);
}

class ScrollTest : public UiTest {
protected:
    ScrollTest() {
        // The viewport covers x 240..840 and y 760..1160. The content is 1000 high in a view of
        // 400, which leaves 600 to scroll.
        RectTransform& view = element("View", {600, 400});
        view.gameObject().addComponent<Image>();
        scroll_ = &view.gameObject().addComponent<ScrollRect>();
        RectTransform& content = element("Content", {600, 1000}, {}, &view.gameObject());
        // Anchored and pivoted at its top edge, the content starts flush with the top of the view
        // and moves up from there as it scrolls.
        content.anchorMin = content.anchorMax = content.pivot = {0.5f, 1.0f};
        scroll_->content = content;
        content_ = &content;
        // With its centre 50 below the content's top, the row of height 100 starts at y
        // 1060..1160.
        RectTransform& row = element("Row", {600, 100}, {0, -50}, &content.gameObject());
        row.anchorMin = row.anchorMax = {0.5f, 1.0f};
        row.gameObject().addComponent<Image>();
        row.gameObject().addComponent<Button>().onClick.add([this] { ++clicks_; });
    }
    // Layout has to run first, because the corners are read directly after a move or a position
    // set from code. Corner 1 is one of the upper two.
    float contentTop() {
        ui_->layout();
        glm::vec3 corners[4];
        content_->worldCorners(corners);
        return corners[1].y;
    }
    ScrollRect* scroll_;
    RectTransform* content_;
    int clicks_ = 0;
};

TEST_F(ScrollTest, DraggingMovesTheContentWithinItsLimits) {
    const float viewTop = 960 + 200;
    EXPECT_FLOAT_EQ(contentTop(), viewTop);
    press({540, 1000});
    moveTo({540, 1250});
    EXPECT_FLOAT_EQ(contentTop(), viewTop + 250);
    // The finger is now 1000 above where it went down, yet the content stops at its range of 600.
    // Going down to 0 likewise stops at the start.
    moveTo({540, 2000});
    EXPECT_FLOAT_EQ(contentTop(), viewTop + 600) << "no further than the content's end";
    moveTo({540, 0});
    EXPECT_FLOAT_EQ(contentTop(), viewTop) << "nor back past its start";
    release({540, 0});
    EXPECT_NEAR(scroll_->normalizedPosition().y, 0.0f, 1e-5f);
    // The normalized y runs from 0 at the top of the content to 1 at its end, so 0.5 moves it up
    // by 300.
    scroll_->setNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(contentTop(), viewTop + 300);
}

TEST_F(ScrollTest, AScrollIsNotATapOnTheRowUnderIt) {
    const glm::vec2 onRow{540, 960 + 200 - 50};
    press(onRow);
    // The content follows the finger, so the lift still happens over the row. The missing click is
    // therefore due to the drag and not to leaving the button.
    moveTo(onRow + glm::vec2(0, 40));
    release(onRow + glm::vec2(0, 40));
    EXPECT_EQ(clicks_, 0);
    // After scrolling up by 40 the row starts at y 1100, so this point is still on it.
    tap({540, 960 + 200 - 50});
    EXPECT_EQ(clicks_, 1);
}

// Rows below the viewport (its bottom is at y = 760) stay out of reach and out of sight until scrolled in.
class MaskedScrollTest : public ScrollTest {
protected:
    MaskedScrollTest() {
        addRow("Cut row", -375, nullptr);         // 735..835: the viewport's bottom edge cuts it
        addRow("Hidden row", -650, &hiddenClicks_); // 460..560: wholly below the viewport
    }
    // Takes y from the content's top edge to the row's centre. A null counter makes a plain
    // coloured row without a button; otherwise the pointer is kept by the callback and must
    // outlive it.
    void addRow(const char* name, float y, int* clicks) {
        RectTransform& row = element(name, {600, 100}, {0, y}, &content_->gameObject());
        row.anchorMin = row.anchorMax = {0.5f, 1.0f};
        row.gameObject().addComponent<Image>().color = Color{1, 0, 0, 1};
        if (clicks) row.gameObject().addComponent<Button>().onClick.add([clicks] { ++*clicks; });
    }
    // The canvas's geometry as drawn.
    std::vector<glm::vec3> drawnVertices() {
        std::vector<CanvasDraw> draws;
        // Reads the geometry as the last frame or layout left it, so one has to run before this.
        // Going through the indices counts only vertices that a triangle uses.
        ui_->collectCanvases(draws);
        std::vector<glm::vec3> vertices;
        for (const CanvasDraw& draw : draws)
            for (std::uint32_t index : draw.mesh->indices) vertices.push_back(draw.mesh->vertices[index]);
        return vertices;
    }
    int hiddenClicks_ = 0;
};

TEST_F(MaskedScrollTest, RowsOutsideTheViewportAreNeitherHitNorDrawn) {
    tap({540, 510});
    EXPECT_EQ(hiddenClicks_, 0) << "a row below the viewport is not hit";
    EXPECT_FALSE(EventSystem::isPointerOverUI(glm::vec2(540, 510)));
    // Without clipping, the lowest vertex would be at 735 from the cut row or at 460 from the
    // hidden one. The highest is the top edge of the view.
    float lowest = 1e9f, highest = -1e9f;
    for (const glm::vec3& v : drawnVertices()) {
        lowest = std::min(lowest, v.y);
        highest = std::max(highest, v.y);
        EXPECT_GE(v.x, 240.0f - 1e-3f);
        EXPECT_LE(v.x, 840.0f + 1e-3f);
    }
    EXPECT_NEAR(lowest, 760.0f, 1e-3f) << "the cut row ends at the viewport's edge";
    EXPECT_NEAR(highest, 1160.0f, 1e-3f);

    scroll_->setNormalizedPosition({0, 400.0f / 600.0f}); // content up by 400: the hidden row is at 860..960
    tap({540, 910});
    EXPECT_EQ(hiddenClicks_, 1);
    // The top row's centre moved from 1110 to 1510, well above the viewport's top at 1160.
    tap({540, 1110 + 400});
    EXPECT_EQ(clicks_, 0) << "the top row went up out of the viewport";
}

TEST_F(UiTest, ANaNFillAmountReadsAsAnEmptyImage) {
    Image& image = element("Bar", {400, 40}).gameObject().addComponent<Image>();
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    // Both signs of NaN are tried because the sign can change which branch or operand a clamp ends
    // up with, and both have to read as 0.
    for (const float amount : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()}) {
        image.setFillAmount(amount);
        EXPECT_EQ(image.fillAmount(), 0.0f);
        Mesh mesh;
        image.populateMesh(mesh, glm::mat4(1.0f), Color::white());
        EXPECT_TRUE(mesh.vertices.empty());
    }
    image.fillMethod = FillMethod::Radial360;
    // The radial fill derives its outline from the amount, so an infinite one must not leak into
    // the vertex positions.
    image.setFillAmount(std::numeric_limits<float>::infinity());
    Mesh full;
    image.populateMesh(full, glm::mat4(1.0f), Color::white());
    for (const glm::vec3& v : full.vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

} // namespace
} // namespace engine::testing
