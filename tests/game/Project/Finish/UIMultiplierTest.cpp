/*
 * Checks the multiplier bar: a crosshair sweeps over trigger segments, and a segment reports its
 * value and lights up when the crosshair enters it. The fixture builds the bar and crosshair in
 * one batch and collects the reported values in order through a static event. Tests advance a
 * fixed 50 frames per second, so a time in seconds stands for a known crosshair position. The
 * label formatting is tested on its own, without a world.
 */
#include "Project/Finish/UICrosshair.h"
#include "Project/Finish/UIMultiplier.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kUiLayer = 5;

// A bar of four segments 100 wide, side by side from x = −200 to 200, and a crosshair starting just
// right of it that sweeps 420 to the left and back.
class MultiplierBar : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50.0;

    void SetUp() override {
        // Added before the objects exist, so a report from the very first frame would be caught
        // too.
        reports = UIMultiplier::uiMultiplierEvent.add([this](float m) { reported.push_back(m); });
        engine::World::ActivationBatch batch(world);
        const float multipliers[] = {2, 3, 5, 1.5f};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& object = engine::GameObject::create("Segment" + std::to_string(i));
            object.setLayer(kUiLayer);
            // Centres fall at −150, −50, 50 and 150, which makes neighbouring segments touch
            // without a gap.
            object.transform().setPosition({-150.0f + 100.0f * i, 0, 0});
            object.addComponent<engine::Image>().setAlpha(0.5f);
            auto& collider = object.addComponent<engine::BoxCollider2D>(glm::vec2(100, 100));
            collider.setTrigger(true);
            auto& segment = object.addComponent<UIMultiplier>();
            segment.multiplier = multipliers[i];
            segment.layers = {kUiLayer};
            engine::GameObject& label = engine::GameObject::create("Value");
            label.transform().setParent(&object.transform(), false);
            label.addComponent<engine::Text>();
            segments.push_back(&segment);
        }
        engine::GameObject& object = engine::GameObject::create("Crosshair");
        object.setLayer(kUiLayer);
        object.transform().setPosition({210, 0, 0});
        // At 10 wide and centred on 210, the crosshair starts with its left edge at 205, clear of
        // the bar's end at 200. The sweep of −420 takes it to −210, clear of the other end as
        // well.
        object.addComponent<engine::BoxCollider2D>(glm::vec2(10, 100)).setTrigger(true);
        object.addComponent<engine::Rigidbody2D>().setKinematic(true);
        crosshair = &object.addComponent<UICrosshair>();
        crosshair->sweep = -420;
        crosshair->sweepDuration = 2;
    }
    void TearDown() override { UIMultiplier::uiMultiplierEvent.remove(reports); }

    void seconds(double s) {
        // Adding 0.5 rounds to the nearest whole number of frames: 3.9 s gives 195, even if the
        // division lands slightly below it.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) world.frame(kFrame);
    }
    float imageAlpha(int segment) const { return segments[segment]->image->alpha(); }

    engine::World world;
    std::vector<UIMultiplier*> segments;
    UICrosshair* crosshair = nullptr;
    std::vector<float> reported;
    engine::ListenerId reports;
};

TEST_F(MultiplierBar, TheSweepReportsEachSegmentItEntersAcrossTheBarAndBack) {
    // Just short of the four seconds that a sweep there and back takes, so a second sweep cannot
    // add reports. The 2 comes twice in a row because the crosshair leaves the bar at the far end
    // and enters that segment again.
    seconds(3.9);
    EXPECT_EQ(reported, (std::vector<float>{1.5f, 5, 3, 2, 2, 3, 5, 1.5f}));
    EXPECT_EQ(segments[3]->text->text, "1.5X");
    EXPECT_EQ(segments[2]->text->text, "5X");
}

TEST_F(MultiplierBar, TheSegmentUnderTheCrosshairLightsUpAndDimsWhenItLeaves) {
    seconds(1.0); // the crosshair is at the bar's middle, over the 5X segment's left edge
    ASSERT_FALSE(reported.empty());
    // In the middle the crosshair spans −5 to 5 and touches both the 5X and the 3X segment. Either
    // may have reported last, so the test follows the last report.
    const int under = reported.back() == 5 ? 2 : 1;
    EXPECT_NEAR(imageAlpha(under), 1.0f, 1e-3f);
    EXPECT_NEAR(imageAlpha(3), 0.5f, 1e-3f) << "passed over and dimmed again";
    EXPECT_NEAR(segments[3]->text->alpha(), 0.7f, 1e-3f);
}

TEST_F(MultiplierBar, KillingTheSequenceStopsOnTheSegmentUnderTheCrosshairAndRemovesIt) {
    // At an even pace the crosshair is near x 50 by now, well inside the 5X segment, which covers
    // 0 to 100.
    seconds(0.75);
    ASSERT_EQ(reported.back(), 5.0f);
    // KillSequence leads to the crosshair's removal, so its object is tracked by a reference that
    // can be tested afterwards; the plain pointer must not be used then.
    const engine::Ref<engine::GameObject> crosshairObject = crosshair->gameObject();
    crosshair->KillSequence();
    seconds(0.5);
    EXPECT_FALSE(crosshairObject) << "the crosshair is gone";
    EXPECT_FALSE(segments[2]->image->enabled()) << "the chosen segment fired";
    EXPECT_TRUE(segments[1]->image->enabled());
    EXPECT_EQ(reported.back(), 5.0f) << "nothing reported after the claim";
}

// Whole numbers carry no decimal point, and 1.1f reads as 1.1 although the float is not exactly
// that value. The X seen on the segments is not part of what Label returns.
TEST(MultiplierLabel, MultipliersReadInTheirShortestDecimalForm) {
    struct Case {
        float multiplier;
        const char* label;
    };
    for (const Case c : {Case{2, "2"}, Case{1.5f, "1.5"}, Case{10, "10"}, Case{0.25f, "0.25"}, Case{1.1f, "1.1"}})
        EXPECT_EQ(UIMultiplier::Label(c.multiplier), c.label);
}

} // namespace
