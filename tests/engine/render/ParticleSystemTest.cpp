/*
 * Steps particle systems through a world whose render system has no backend, and checks how many
 * particles are alive, whether the system is playing and what values particles start with. The
 * fixture's systems have an emission rate of 0 and stay stopped unless asked otherwise, so the
 * counts come from what the test itself sets up.
 */
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() { world_.addSystem(std::make_unique<RenderSystem>(world_)); }
    ParticleSystem& add(bool playOnAwake = false) {
        GameObject& object = GameObject::create("Particles");
        ParticleSystem& particles = object.addComponent<ParticleSystem>();
        // Setting this after addComponent is early enough, because a system that plays on awake
        // does not start until the next frame.
        particles.playOnAwake = playOnAwake;
        particles.rateOverTime = 0;
        return particles;
    }
    void run(double seconds, double step = 0.02) {
        for (double t = 0; t < seconds - 1e-9; t += step) world_.frame(step);
    }
    World world_;
};

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimeEachCycle) {
    ParticleSystem& particles = add();
    particles.bursts = {{0.0f, 5}, {0.5f, 3}};
    // Ten seconds outlasts the whole test, so no particle dies and the count only grows.
    particles.startLifetime = MinMaxFloat::constant(10.0f);
    particles.duration = 1.0f;
    particles.play();
    // No frame has run yet: the burst at time 0 fires inside play.
    EXPECT_EQ(particles.particleCount(), 5);
    run(0.6);
    EXPECT_EQ(particles.particleCount(), 8);
    run(0.5);
    // At 1.1 seconds the second cycle is 0.1 old, so its first burst has fired and its second has
    // not: 5 + 3 + 5 = 13.
    EXPECT_EQ(particles.particleCount(), 13) << "a looping system fires its bursts again";
}

TEST_F(ParticleSystemTest, EmissionRateAndLifetimeSetTheCount) {
    ParticleSystem& particles = add();
    particles.rateOverTime = 50;
    particles.startLifetime = MinMaxFloat::constant(0.5f);
    particles.play();
    run(2.0);
    // 50 a second times 0.5 seconds is 25; the margin covers births and deaths that fall on either
    // side of a frame.
    EXPECT_NEAR(particles.particleCount(), 25, 2) << "rate × lifetime alive at once";
    particles.stop();
    EXPECT_FALSE(particles.isPlaying());
    EXPECT_GT(particles.particleCount(), 0) << "stopping lets the living ones finish";
    run(0.6);
    EXPECT_EQ(particles.particleCount(), 0);
}

TEST_F(ParticleSystemTest, AOneShotStopsPlayingOnceItsParticlesAreGone) {
    ParticleSystem& particles = add();
    particles.looping = false;
    particles.duration = 0.5f;
    particles.bursts = {{0.0f, 4}};
    particles.startLifetime = MinMaxFloat::between(0.2f, 1.0f);
    EXPECT_FLOAT_EQ(particles.startLifetime.constantMax(), 1.0f);
    particles.play();
    run(0.7);
    // Lifetimes are random between 0.2 and 1.0, so at 0.7 the particles may or may not be gone.
    // What must not happen is living particles in a system that says it has stopped.
    EXPECT_TRUE(particles.isPlaying() || particles.particleCount() == 0);
    run(0.5);
    EXPECT_EQ(particles.particleCount(), 0);
    EXPECT_FALSE(particles.isPlaying());
}

TEST_F(ParticleSystemTest, EmitWorksWhenStoppedAndRespectsTheCap) {
    ParticleSystem& particles = add();
    particles.maxParticles = 3;
    particles.emit(1);
    EXPECT_EQ(particles.particleCount(), 1);
    EXPECT_FALSE(particles.isPlaying());
    particles.emit(10);
    // Eleven were asked for in total, but emit stops at the cap of 3 and drops the rest.
    EXPECT_EQ(particles.particleCount(), 3);
    // With these flags the living particles go at once, whereas a plain stop() lets them finish.
    particles.stop(true, true);
    EXPECT_EQ(particles.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesStartWithinTheirRangesAndFallUnderGravity) {
    ParticleSystem& particles = add();
    particles.startSpeed = MinMaxFloat::between(2.0f, 4.0f);
    particles.startSize = MinMaxFloat::between(0.5f, 1.5f);
    particles.startLifetime = MinMaxFloat::constant(5.0f);
    particles.shape = ParticleShape::Point;
    particles.gravityModifier = 1.0f;
    particles.emit(50);
    for (const auto& p : particles.particles()) {
        EXPECT_GE(glm::length(p.velocity), 2.0f - 1e-4f);
        EXPECT_LE(glm::length(p.velocity), 4.0f + 1e-4f);
        EXPECT_NEAR(p.velocity.z, glm::length(p.velocity), 1e-4f) << "points emit along the object's forward";
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 1.5f);
    }
    run(1.0);
    // Emission along +z gives no starting y speed, so after one second only gravity shows. The
    // margin is about one frame's worth, 0.02 × 9.81.
    for (const auto& p : particles.particles()) EXPECT_NEAR(p.velocity.y, -9.81f, 0.2f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndPlayReachesChildren) {
    ParticleSystem& parent = add(true);
    EXPECT_FALSE(parent.isPlaying());
    run(0.02);
    EXPECT_TRUE(parent.isPlaying());
    ParticleSystem& child = add();
    child.transform().setParent(&parent.transform());
    // The parent is already playing, so it is stopped first; the play that follows is then a fresh
    // start and has to reach the child attached since.
    parent.stop();
    parent.play();
    EXPECT_TRUE(child.isPlaying());
}

} // namespace
} // namespace engine
