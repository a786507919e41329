/*
 * Checks where canvas scaling, anchors and layout groups put rectangles, measured in screen pixels
 * with y pointing up. Tests build elements with the fixture, change their fields and then call
 * layout(), which has to run before corners or positions are read. Unless a test sets another
 * screen size, the expected numbers assume 1080 by 1920, with its centre at (540, 960).
 */
#include "UiFixture.h"

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::testing {
namespace {

TEST(CanvasScale, ScalesWithTheScreenMatchingWidthAndHeightHalfEach) {
    World world;
    Canvas& canvas = GameObject::create("Canvas").addComponent<Canvas>();
    struct Case {
        glm::vec2 screen;
        float match;
        float expected;
    };
    // The factor blends the width and height ratios to 1080 by 1920 as powers, not as a plain
    // average. A 1080 square has ratios 1 and 0.5625: match 0 takes the width's, match 1 the
    // height's, and 0.5 gives the root of their product, 0.75, where an average would give 0.78.
    const Case cases[] = {{{1080, 1920}, 0.5f, 1.0f},   {{540, 960}, 0.5f, 0.5f},  {{1080, 1080}, 0.5f, 0.75f},
                          {{1080, 1080}, 0.0f, 1.0f},   {{1080, 1080}, 1.0f, 0.5625f}, {{2160, 1920}, 0.5f, 1.41421356f}};
    for (const Case& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactorFor(c.screen), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
    // In world space the screen no longer matters: the size that gave 0.5 above now gives 1.
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    EXPECT_EQ(canvas.scaleFactorFor({540, 960}), 1.0f);
}

class RectLayoutTest : public UiTest {};

TEST_F(RectLayoutTest, AnchorsPivotAndSizePlaceTheRect) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 expectedCentre; // screen pixels
        glm::vec2 expectedSize;
    };
    // For the top-left case the anchor is at (0, 1920) and the offset puts the pivot at (10,
    // 1900); the pivot is the rectangle's own top-left corner, so the centre is (110, 1850). Where
    // anchors are apart, sizeDelta is added to the span between them: 1080 - 80 is 1000 wide and
    // 1920 - 100 is 1820 high.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 960}, {200, 100}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {200, 100}, {570, 920}, {200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}, {110, 1850}, {200, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -100}, {540, 960}, {1000, 1820}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 200}, {540, 150}, {1080, 200}},
    };
    for (const Case& c : cases) {
        RectTransform& rect = element(c.name, c.sizeDelta, c.position);
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        ui_->layout();
        glm::vec3 corners[4];
        rect.worldCorners(corners);
        // Corners 0 and 2 are the lower left and upper right, so their mean is the centre and
        // their difference the size.
        EXPECT_NEAR(glm::distance(glm::vec2(corners[0] + corners[2]) * 0.5f, c.expectedCentre), 0.0f, 1e-3f) << c.name;
        EXPECT_NEAR(glm::distance(glm::vec2(corners[2] - corners[0]), c.expectedSize), 0.0f, 1e-3f) << c.name;
    }
}

// The panel covers x 140 to 540 and y 760 to 1160. The child's anchors take the right half and the
// lower half of that, and with a zero sizeDelta it fills them exactly.
TEST_F(RectLayoutTest, ChildrenAreLaidOutInsideTheirParent) {
    RectTransform& panel = element("Panel", {400, 400}, {-200, 0});
    RectTransform& child = element("Child", {0, 0}, {0, 0}, &panel.gameObject());
    child.anchorMin = {0.5f, 0.0f};
    child.anchorMax = {1.0f, 0.5f};
    ui_->layout();
    glm::vec3 corners[4];
    child.worldCorners(corners);
    EXPECT_EQ(glm::vec2(corners[0]), glm::vec2(340, 760));
    EXPECT_EQ(glm::vec2(corners[2]), glm::vec2(540, 960));
}

TEST_F(RectLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform& rect = element("Moved", {100, 100}, {10, 20});
    // This first pass places the transform, so that the next one can recognise the move as a
    // change made from outside.
    ui_->layout();
    rect.transform().setLocalPosition(rect.transform().localPosition() + glm::vec3(0, -200, 0)); // as a tween would
    ui_->layout();
    // The move of -200 is carried back into the anchored position, 20 - 200, instead of being
    // overwritten by the layout. The assignment to x below shows that the other direction still
    // works.
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(10, -180));
    EXPECT_EQ(rect.transform().position().y, 960 - 180);
    rect.anchoredPosition.x = 0;
    ui_->layout();
    EXPECT_EQ(rect.transform().position().x, 540);
}

TEST_F(RectLayoutTest, AStillLayoutLeavesTransformsUntouched) {
    RectTransform& rect = element("Still", {100, 100}, {10, 20});
    ui_->layout();
    // Counting changes catches even a write of an identical value, which comparing positions would
    // miss.
    const auto before = rect.transform().changeCount(), root = canvas_->transform().changeCount();
    ui_->layout();
    EXPECT_EQ(rect.transform().changeCount(), before);
    EXPECT_EQ(canvas_->transform().changeCount(), root);
}

// At half the size the scale is 0.5, so 200 by 100 units cover 100 by 50 pixels, from the screen's
// upper right corner at (540, 960) down to (440, 910).
TEST_F(RectLayoutTest, ASmallerScreenScalesTheCanvasNotTheLayout) {
    Input::setScreenSize(540, 960);
    RectTransform& rect = element("Box", {200, 100});
    rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};
    ui_->layout();
    glm::vec3 corners[4];
    rect.worldCorners(corners);
    EXPECT_NEAR(glm::distance(glm::vec2(corners[2]), glm::vec2(540, 960)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(glm::vec2(corners[0]), glm::vec2(440, 910)), 0.0f, 1e-3f);
}

class LayoutGroupTest : public UiTest {};

TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenDownFromTheTopWithPaddingAndSpacing) {
    RectTransform& list = element("List", {400, 1000});
    VerticalLayoutGroup& group = list.gameObject().addComponent<VerticalLayoutGroup>();
    group.padding = {10, 10, 20, 0};
    group.spacing = 5;
    group.childAlignment = TextAlignment::UpperCenter;
    RectTransform& a = element("A", {100, 50}, {}, &list.gameObject());
    RectTransform& hidden = element("Hidden", {100, 500}, {}, &list.gameObject());
    hidden.gameObject().setActive(false);
    RectTransform& b = element("B", {200, 80}, {}, &list.gameObject());
    ui_->layout();
    glm::vec3 ca[4], cb[4];
    a.worldCorners(ca);
    b.worldCorners(cb);
    // The list is centred at y 960 and is 1000 high. A starts 20 below this top, and B follows
    // after A's 50 and one spacing of 5.
    const float top = 960 + 500;
    EXPECT_FLOAT_EQ(ca[1].y, top - 20);
    EXPECT_FLOAT_EQ(cb[1].y, top - 20 - 50 - 5) << "inactive children take no room";
    EXPECT_FLOAT_EQ((ca[0].x + ca[2].x) / 2, 540);
    EXPECT_FLOAT_EQ((cb[0].x + cb[2].x) / 2, 540);
    // Top padding, two active children and the single gap between them make 155; the hidden child
    // adds neither its height nor a gap.
    EXPECT_FLOAT_EQ(group.contentLength(list), 20 + 50 + 5 + 80);
}

TEST_F(LayoutGroupTest, HorizontalGroupRunsLeftToRightAndCanStretchHeights) {
    RectTransform& row = element("Row", {600, 100});
    HorizontalLayoutGroup& group = row.gameObject().addComponent<HorizontalLayoutGroup>();
    group.spacing = 10;
    group.controlChildHeight = true;
    group.childAlignment = TextAlignment::MiddleLeft;
    RectTransform& a = element("A", {100, 20}, {}, &row.gameObject());
    RectTransform& b = element("B", {50, 20}, {}, &row.gameObject());
    ui_->layout();
    glm::vec3 ca[4], cb[4];
    a.worldCorners(ca);
    b.worldCorners(cb);
    // The row is 600 wide around x 540, so it begins at 240. B follows at 240 + 100 + 10, which
    // also shows that A keeps its width while its height is stretched from 20 to 100.
    EXPECT_FLOAT_EQ(ca[0].x, 240);
    EXPECT_FLOAT_EQ(cb[0].x, 350);
    EXPECT_FLOAT_EQ(ca[1].y - ca[0].y, 100) << "heights follow the group";
}

} // namespace
} // namespace engine::testing
