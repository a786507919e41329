/*
 * Exercises an effect object that ends itself once its longest particle lifetime has passed,
 * either by switching off or by being destroyed. The fixture builds a small hierarchy of particle
 * systems and steps the world in 60ths of a second, and the tests look at the object just before
 * and just after the expected end.
 */
#include "Quirn/Feedback/FeedbackObject.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace {

using Quirn::Common::FeedbackObject;

engine::ParticleSystem& addParticles(engine::GameObject& object, engine::MinMaxFloat lifetime) {
    auto& system = object.addComponent<engine::ParticleSystem>();
    system.startLifetime = lifetime;
    return system;
}

class OneShotEffect : public ::testing::Test {
protected:
    // An effect with two particle systems (0.5 s and up to 1.2 s) and an inactive child one (5 s).
    engine::GameObject& makeEffect(bool destroy) {
        // The batch spans the whole construction, so the children, the inactive one and the
        // destroy flag are all in place before it closes.
        engine::World::ActivationBatch batch(world);
        auto& effect = engine::GameObject::create("Splash");
        addParticles(effect, engine::MinMaxFloat::constant(0.5f));
        auto& child = engine::GameObject::create("Drops");
        child.transform().setParent(&effect.transform());
        addParticles(child, engine::MinMaxFloat::between(0.3f, 1.2f));
        auto& hidden = engine::GameObject::create("Hidden");
        hidden.transform().setParent(&effect.transform());
        hidden.setActive(false);
        addParticles(hidden, engine::MinMaxFloat::constant(5.0f));
        effect.addComponent<FeedbackObject>().destroy = destroy;
        return effect;
    }
    void runSeconds(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 1.1 s runs 66 frames and 0.2 s
        // runs 12.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.frame(1.0 / 60);
    }
    engine::World world;
};

TEST_F(OneShotEffect, TakesTheLongestLifetimeOfItsActiveParticleSystems) {
    auto& effect = makeEffect(false);
    auto& feedback = *effect.getComponent<FeedbackObject>();
    // Only two of the three systems count. The inactive 5 s one would otherwise win, and the
    // random range of 0.3 to 1.2 counts with its upper end.
    EXPECT_EQ(feedback.feedbacks.size(), 2u);
    EXPECT_FLOAT_EQ(feedback.MaxLifeTime(), 1.2f);
}

TEST_F(OneShotEffect, SwitchesItselfOffAfterItsLifetimeEachTimeItIsEnabled) {
    auto& effect = makeEffect(false);
    runSeconds(1.1);
    EXPECT_TRUE(effect.activeSelf());
    runSeconds(0.2);
    EXPECT_FALSE(effect.activeSelf());

    effect.setActive(true); // handed out again by a pool
    runSeconds(1.1);
    EXPECT_TRUE(effect.activeSelf());
    runSeconds(0.2);
    EXPECT_FALSE(effect.activeSelf());
}

TEST_F(OneShotEffect, RemovesItselfWhenToldToDestroy) {
    // A Ref turns false when its object is destroyed, so it can still be tested afterwards, which
    // a plain reference could not.
    engine::Ref<engine::GameObject> effect = makeEffect(true);
    runSeconds(1.3);
    EXPECT_FALSE(effect);
}

TEST_F(OneShotEffect, WithoutParticlesItSwitchesOffOnTheNextFrame) {
    auto& bare = engine::GameObject::create("Bare");
    bare.addComponent<FeedbackObject>();
    world.frame(1.0 / 60);
    world.frame(1.0 / 60);
    EXPECT_FALSE(bare.activeSelf());
}

} // namespace
