/*
 * Exercises Tweener in two ways: through flags that take effect when the component comes alive,
 * and through methods called on a running one. makeTweener fills the flags and targets inside an
 * activation batch, and seconds() then advances the world in whole frames to points just before,
 * at or after an expected change. The floating text tests start the returned routines with
 * startRoutine, and the tweener has to have started first, since that is when it remembers its
 * home position.
 */
#include "Project/Tweens/Tweener.h"

#include "engine/core/World.h"
#include "engine/render/TextMesh3D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kFrame = 1.0 / 60;

class Tweens : public ::testing::Test {
protected:
    // Rounds to the nearest whole frame, so 0.45 s is 27 frames. Truncating could lose a frame
    // when the division lands just below a whole number.
    void seconds(double time) {
        for (int i = 0; i < static_cast<int>(std::lround(time / kFrame)); ++i) world.frame(kFrame);
    }
    // A tweener set up before its hooks run (as a scene document does it).
    template <class Setup> Tweener& makeTweener(Setup setup) {
        // The batch ends as this function returns, so the hooks run with the fields from setup
        // already in place. A flag changed by the caller afterwards would come too late for them.
        engine::World::ActivationBatch batch(world);
        auto& tweener = engine::GameObject::create("Tweened").addComponent<Tweener>();
        setup(tweener);
        return tweener;
    }
    // Degrees about +y from +z.
    static float headingOf(const Tweener& tweener) {
        // The x component comes first so that +z gives 0 degrees and +x gives 90.
        const glm::vec3 forward = tweener.transform().forward();
        return glm::degrees(std::atan2(forward.x, forward.z));
    }
    engine::World world;
};

TEST_F(Tweens, PunchAndRotationLoopsRunTogether) {
    Tweener& tweener = makeTweener([](Tweener& t) {
        t.punchLoop = true;
        t.rotateLoop = true;
        t.rotateLoopVector = glm::vec3(0, 90, 0);
        t.rotateDuration = 1.0f;
    });
    seconds(0.5);
    EXPECT_NEAR(tweener.transform().localScale().x, 1.1f, 1e-3f) << "one swing a second: out at half time";
    EXPECT_NEAR(headingOf(tweener), 45.0f, 1e-2f) << "linear";
    // The total is now 1.75 s, so the heading is 0.75 * 90 = 67.5 degrees. A rotation that kept
    // adding up would read 157.5.
    seconds(1.25); // three quarters into the second loops
    EXPECT_NEAR(headingOf(tweener), 67.5f, 1e-2f) << "each loop starts over";
    EXPECT_GT(tweener.transform().localScale().x, 1.0f);
}

TEST_F(Tweens, ResetSizeStartsThePunchLoopFromUnitScale) {
    Tweener& tweener = makeTweener([](Tweener& t) {
        // A scale of 3 tells the two outcomes apart: after one full swing the loop is back at its
        // base, which is 1 with the reset and would be 3 without it.
        t.transform().setLocalScale(glm::vec3(3.0f));
        t.punchLoop = true;
        t.resetSize = true;
    });
    seconds(1.0);
    EXPECT_NEAR(tweener.transform().localScale().x, 1.0f, 1e-3f);
}

TEST_F(Tweens, ShowAfterDelaySwitchesTheComponentsOffForTheDelay) {
    engine::Text* label = nullptr;
    makeTweener([&](Tweener& t) {
        label = &engine::GameObject::create("NoThanks").addComponent<engine::Text>();
        t.showAfterDelay = true;
        t.delayTime = 0.5f;
        t.delayedComponents = {label};
    });
    EXPECT_FALSE(label->enabled());
    // 27 frames fall short of the 30 in the delay; the six that follow make 33 and pass it.
    seconds(0.45);
    EXPECT_FALSE(label->enabled());
    seconds(0.1);
    EXPECT_TRUE(label->enabled());
}

TEST_F(Tweens, FadeImageWaitsThenFadesToTheAmount) {
    engine::Image* image = nullptr;
    makeTweener([&](Tweener& t) {
        image = &engine::GameObject::create("Panel").addComponent<engine::Image>();
        t.fadeImage = true;
        t.image = image;
        t.delayTime = 0.5f;
        t.fadeAmount = 0.2f;
    });
    seconds(0.45);
    EXPECT_FLOAT_EQ(image->alpha(), 1.0f);
    // 27 + 24 = 51 frames, or 0.85 s, which leaves 0.35 s after the delay for the fade to finish.
    seconds(0.4);
    EXPECT_FLOAT_EQ(image->alpha(), 0.2f);
}

TEST_F(Tweens, MoveAndDisableAndMoveAndDestroyEndTheirObject) {
    Tweener& hiding = makeTweener([](Tweener&) {});
    Tweener& leaving = makeTweener([](Tweener&) {});
    // The Ref turns false once its object is destroyed. The plain reference leaving would dangle
    // then, so it is not used after the move has ended.
    engine::Ref<engine::GameObject> leavingObject = leaving.gameObject();
    hiding.MoveAndDisable({0, 3, 0}, 0.5f);
    leaving.MoveAndDestroy({0, 3, 0}, 0.5f);
    // 24 of the 30 frames have passed, so both objects must still be there; 12 more carry both
    // moves past their end.
    seconds(0.4);
    EXPECT_TRUE(hiding.gameObject().activeSelf());
    EXPECT_TRUE(leavingObject);
    seconds(0.2);
    EXPECT_FALSE(hiding.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(hiding.transform().localPosition().y, 3.0f);
    EXPECT_FALSE(leavingObject);
}

TEST_F(Tweens, MoveLoopSwingsTheLocalXBackAndForth) {
    Tweener& tweener = makeTweener([](Tweener&) {});
    // The time given is for one direction: 0.5 s out to 4 and another 0.5 s back to 0.
    tweener.MoveLoop(4.0f, 0.5f);
    seconds(0.5);
    EXPECT_NEAR(tweener.transform().localPosition().x, 4.0f, 1e-4f);
    seconds(0.5);
    EXPECT_NEAR(tweener.transform().localPosition().x, 0.0f, 1e-4f);
}

TEST_F(Tweens, FadeInFadeOutTextGoesUpThenDown) {
    engine::TextMesh3D* text = nullptr;
    Tweener& tweener = makeTweener([&](Tweener& t) {
        text = &t.gameObject().addComponent<engine::TextMesh3D>();
        // The text begins invisible, so the alpha of 1 seen later can only come from the fade in.
        text->setAlpha(0.0f);
        t.text = text;
    });
    tweener.FadeInFadeOutText(0.5f);
    seconds(0.5);
    EXPECT_NEAR(text->alpha(), 1.0f, 1e-4f);
    seconds(0.5);
    EXPECT_NEAR(text->alpha(), 0.0f, 1e-4f);
}

TEST_F(Tweens, TheShortFloatingTextRestartsFromItsStartAndRisesOneUnit) {
    engine::TextMesh3D* text = nullptr;
    Tweener& tweener = makeTweener([&](Tweener& t) {
        t.transform().setLocalPosition({0, 2, 0});
        text = &t.gameObject().addComponent<engine::TextMesh3D>();
        text->setAlpha(0.0f);
        t.text = text;
    });
    world.frame(kFrame); // start: remembers (0, 2, 0)
    // Moves the object away from its remembered place, so that the check below shows the routine
    // putting it back.
    tweener.transform().setLocalPosition({7, 7, 7});
    tweener.startRoutine(tweener.MoveAndFade(1.0f));
    // No frame has run since startRoutine, so the routine's first part must already have run
    // inside that call.
    EXPECT_EQ(tweener.transform().localPosition(), glm::vec3(0, 2, 0));
    seconds(0.1);
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
    seconds(1.5);
    EXPECT_NEAR(tweener.transform().localPosition().y, 3.0f, 1e-4f);
    EXPECT_NEAR(text->alpha(), 0.0f, 1e-4f);
}

TEST_F(Tweens, TheLongFloatingTextPunchesRisesFiveUnitsAndFadesWithItsIcon) {
    engine::TextMesh3D* text = nullptr;
    engine::Image* icon = nullptr;
    Tweener& tweener = makeTweener([&](Tweener& t) {
        text = &t.gameObject().addComponent<engine::TextMesh3D>();
        text->setAlpha(0.0f);
        t.text = text;
        // The icon is parented to the tweener but assigned to none of its fields, so its fading
        // shows that the tweener reaches images below itself.
        auto& child = engine::GameObject::create("Icon");
        child.transform().setParent(&t.transform());
        icon = &child.addComponent<engine::Image>();
    });
    world.frame(kFrame);
    tweener.startRoutine(tweener.MoveAndFade(0.5f, true));
    seconds(0.2);
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
    EXPECT_NE(tweener.transform().localScale().x, 1.0f) << "punching";
    seconds(1.1); // 0.1 + 0.5 + 0.5 into the routine and a little more
    EXPECT_NEAR(tweener.transform().localPosition().y, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(tweener.transform().localScale().x, 1.0f);
    // At 1.3 s the rise and the punch are over but the text is still partly visible; the fade ends
    // within the next 0.7 s.
    EXPECT_GT(text->alpha(), 0.0f);
    seconds(0.7);
    EXPECT_NEAR(text->alpha(), 0.0f, 1e-4f);
    EXPECT_NEAR(icon->alpha(), 0.0f, 1e-4f);
}

TEST_F(Tweens, TheScreenFloatingTextRisesThenSnapsBack) {
    engine::Text* label = nullptr;
    Tweener& tweener = makeTweener([&](Tweener& t) {
        label = &t.gameObject().addComponent<engine::Text>();
        label->setAlpha(0.0f);
        t.textUI = label;
    });
    world.frame(kFrame);
    tweener.startRoutine(tweener.MoveAndFadeGUI(0.5f, false));
    // 0.85 s is 51 frames, a point where the label has risen more than 50 units and has begun to
    // fade. By 1.25 s it is invisible and back at height 0.
    seconds(0.6 + 0.25);
    EXPECT_GT(tweener.transform().localPosition().y, 50.0f);
    EXPECT_LT(label->alpha(), 1.0f);
    seconds(0.4);
    EXPECT_FLOAT_EQ(tweener.transform().localPosition().y, 0.0f);
    EXPECT_NEAR(label->alpha(), 0.0f, 1e-4f);
}

} // namespace
