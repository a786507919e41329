/*
 * Checks the two particle triggers: one starts and stops a whole group of systems together, the
 * other picks a single burst by name. Every particle system begins stopped, so whatever plays
 * afterwards was started by the call under test.
 */
#include "Quirn/Feedback/EmojiManager.h"
#include "Quirn/Feedback/QuirnFeedback.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace {

using Quirn::Common::EmojiManager;
using Quirn::Common::QuirnFeedback;

engine::ParticleSystem& idleParticles(const char* name) {
    auto& system = engine::GameObject::create(name).addComponent<engine::ParticleSystem>();
    // Stopped explicitly, because a system already playing would make the later isPlaying() checks
    // pass without any call.
    system.stop();
    return system;
}

TEST(QuirnFeedback, StartsAndStopsTheWholeGroup) {
    engine::World world;
    auto& feedback = engine::GameObject::create("Feedback").addComponent<QuirnFeedback>();
    auto& sparks = idleParticles("Sparks");
    auto& smoke = idleParticles("Smoke");
    feedback.particleSystems = {&sparks, &smoke};
    feedback.Play();
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_TRUE(smoke.isPlaying());
    feedback.Stop();
    EXPECT_FALSE(sparks.isPlaying());
    EXPECT_FALSE(smoke.isPlaying());
}

TEST(EmojiManager, PlaysTheNamedBurstAndTheHappyOneForAnyOtherName) {
    const struct {
        const char* emoji;
        int played; // index into derp, cool, disappointed, happy
    } cases[] = {{"derp", 0}, {"cool", 1}, {"disappointed", 2}, {"happy", 3}, {"angry", 3}, {"", 3}, {"Cool", 3}};
    // Names must match exactly, including case: "Cool" and the empty string both fall through to
    // index 3, the happy burst.
    for (const auto& c : cases) {
        engine::World world;
        auto& manager = engine::GameObject::create("Emoji").addComponent<EmojiManager>();
        // The order here must match the indices in the table's played column.
        engine::ParticleSystem* bursts[] = {&idleParticles("derp"), &idleParticles("cool"),
                                            &idleParticles("disappointed"), &idleParticles("happy")};
        manager.derp = bursts[0];
        manager.cool = bursts[1];
        manager.disappointed = bursts[2];
        manager.happy = bursts[3];
        manager.PlayEmoji(c.emoji);
        // All four bursts are checked, so a second one playing beside the expected one fails too.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(bursts[i]->isPlaying(), i == c.played) << c.emoji << " burst " << i;
    }
}

} // namespace
