/*
 * Puts the damage feedback component in a small world with a camera and an overlay, and checks
 * what the player would see: the overlay's alpha and the camera's position. The tests feed in hits
 * and health values, step the world in fixed frames, then read the result. The stepping matters
 * because a flash or a shake plays out over time and must fade before the steady state can be
 * read.
 */
#include "LevelEnd/BoatHealth/DamageFeedback.h"

#include "Quirn/Feedback/CameraShake.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace {

class HitFeedback : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50.0;

    // The batch stays open until SetUp returns, so the overlay and its limit are assigned before
    // it closes.
    void SetUp() override {
        engine::World::ActivationBatch batch(world);
        camera = &engine::GameObject::create("ShootingCamera");
        camera->setTag("ShootingCamera");
        camera->addComponent<Quirn::Common::CameraShake>();
        overlay = &engine::GameObject::create("ScreenDamage").addComponent<engine::CanvasGroup>();
        feedback = &engine::GameObject::create("DamageFeedback").addComponent<DamageFeedback>();
        feedback->screenDamage = overlay;
        feedback->maxOverlay = 0.8f;
    }
    // Adding a half rounds to the nearest frame: 0.06 / 0.02 may come out just under 3, and a bare
    // cast would then drop a frame.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) world.frame(kFrame);
    }

    engine::World world;
    engine::GameObject* camera = nullptr;
    engine::CanvasGroup* overlay = nullptr;
    DamageFeedback* feedback = nullptr;
};

TEST_F(HitFeedback, TheOverlayFollowsTheBoatsHealthOnceLowDownAndBackUpOnARevive) {
    seconds(0.1);
    EXPECT_FLOAT_EQ(overlay->alpha, 0.0f) << "clear at full health";
    struct Step {
        int current, max;
        float alpha;
    };
    // The boat takes hits to 3 of 10, sinks below zero, and a revive brings it to 5: clear down to half
    // health, then deepening to the full strength at none.
    feedback->lowHealth = 50.0f;
    // At 3 of 10 the health is 30 percent, giving (1 - 30 / 50) * 0.8 = 0.32; -2 counts as no
    // health and gives the full 0.8.
    for (const Step step : {Step{7, 10, 0.0f}, Step{3, 10, 0.32f}, Step{-2, 10, 0.8f}, Step{5, 10, 0.0f}}) {
        const float before = overlay->alpha;
        feedback->TakeHitFeedback();
        feedback->HealthChanged(step.current, step.max);
        seconds(0.03);
        // The last step starts from 0.8, so its flash has to pass 0.9, above maxOverlay.
        EXPECT_GT(overlay->alpha, before + 0.1f) << "a hit flashes over the steady strength";
        seconds(1.0);
        EXPECT_NEAR(overlay->alpha, step.alpha, 0.01f) << step.current << " of " << step.max;
    }
}

TEST_F(HitFeedback, HitsAloneDoNotDarkenTheScreenForGood) {
    feedback->HealthChanged(9, 10);
    for (int i = 0; i < 12; ++i) {
        feedback->TakeHitFeedback();
        seconds(0.1);
    }
    seconds(1.0);
    EXPECT_NEAR(overlay->alpha, 0.0f, 0.01f) << "nine tenths of the health is no danger";
    EXPECT_FLOAT_EQ(feedback->OverlayHealth(), 90.0f);
}

TEST_F(HitFeedback, AHitShakesTheShootingCamera) {
    seconds(0.1);
    const glm::vec3 at = camera->transform().position();
    feedback->TakeHitFeedback();
    seconds(0.06);
    EXPECT_GT(glm::distance(camera->transform().position(), at), 0.001f);
    seconds(0.4);
    EXPECT_LT(glm::distance(camera->transform().position(), at), 0.001f) << "and settles where it was";
}

} // namespace
