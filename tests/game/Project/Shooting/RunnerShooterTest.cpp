/*
 * Drives a RunnerShooter through simulated frames and checks when volleys come, what each
 * projectile carries and where it starts. Each test adds a boat, sets the shooter's fields
 * directly, advances time, then looks at the live RunnerProjectile objects or at what the static
 * events reported. Tests that want a single volley at once set a cooldown of 10 and a last shot at
 * -10: the wait is already over on the first frame, and the next volley is ten seconds off.
 */
#include "../CourseFixture.h"

#include "Runner/Boat/InputManager.h"

#include <algorithm>
#include <vector>

namespace {

class Shooting : public CourseFixture {
protected:
    std::vector<RunnerProjectile*> shots() const { return engine::findObjectsOfType<RunnerProjectile>(); }

    // Offsets are measured from the shooter's own x, so a boat placed off centre gives the same
    // numbers. Sorting makes the result independent of the order in which the shots are found.
    std::vector<float> shotOffsets(const RunnerShooter& shooter) const {
        const float muzzleX = shooter.transform().position().x;
        std::vector<float> offsets;
        for (RunnerProjectile* shot : shots()) offsets.push_back(shot->transform().position().x - muzzleX);
        std::ranges::sort(offsets);
        return offsets;
    }
};

TEST_F(Shooting, FireStartsAFifthOfASecondAfterTheRunStarts) {
    RunnerShooter& shooter = addBoat();
    seconds(1.0); // the first volley also waits one interval after the scene loaded
    shooter.StartShooting(); // what the first touch's gameStartedEvent calls
    // The two waits bracket the 0.2 s delay: 0.16 s is still short of it, 0.24 s is past it but
    // too early for a second volley.
    seconds(0.16);
    EXPECT_TRUE(shots().empty());
    seconds(0.08);
    EXPECT_TRUE(shooter._shoot);
    EXPECT_EQ(shots().size(), 1u);
}

TEST_F(Shooting, VolleysComeAtTheIntervalAndNeverFasterThanTheMinimum) {
    const struct {
        float cooldown, rateIncrease, interval;
    } cases[] = {
        {0.3f, 0.0f, 0.3f},
        {0.3f, 0.05f, 0.25f}, // a +10 fire-rate gate
        {0.3f, 0.5f, 0.14f},  // faster than the floor
    };
    for (const auto& c : cases) {
        // A new World per case keeps the projectiles and shot times of the case before out of this
        // count.
        engine::World fresh;
        engine::PhysicsWorld::of(fresh);
        RunnerShooter& shooter = addBoat();
        shooter.shootCooldown = c.cooldown;
        shooter._rateIncrease = c.rateIncrease;
        int volleys = 0;
        // The event is static and the listener holds a reference to the local counter, so it has
        // to be removed before the counter goes out of scope.
        const auto listener = RunnerShooter::volleyEvent.add([&](int) { ++volleys; });
        shooter._shoot = true;
        // Over 4.2 s the cases expect 14, 16.8 and 30 volleys, each within ten percent. In the
        // last one 0.3 - 0.5 is negative, so the 0.14 s floor applies.
        for (int i = 0; i < 210; ++i) fresh.frame(kFrame); // 4.2 s
        RunnerShooter::volleyEvent.remove(listener);
        // Volleys go on frames (0.02 s here), so a 0.14 s interval sometimes waits eight frames.
        EXPECT_NEAR(volleys, 4.2f / c.interval, 0.1f * 4.2f / c.interval) << c.cooldown << " - " << c.rateIncrease;
        EXPECT_FLOAT_EQ(shooter.FireInterval(), c.interval);
    }
}

TEST_F(Shooting, EachShotGetsTheBoatsDamageAndRangeBeforeItStarts) {
    RunnerShooter& shooter = addBoat();
    shooter._damage = 2;
    shooter._damageIncrease = 1;
    shooter._projectileLifeTime = 0.3f;
    // Range points count as hundredths of a second here, so 0.3 + 20 / 100 gives the 0.5 s
    // expected below, just as damage is 2 + 1 = 3.
    shooter.IncreaseProjectileLifeTime(20); // a +20 range gate: 0.2 s more
    shooter.shootCooldown = 10;             // one volley only
    shooter._lastShootTime = -10;
    shooter._shoot = true;
    frames(1);
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_FLOAT_EQ(shots().front()->damage, 3.0f);
    EXPECT_FLOAT_EQ(shots().front()->lifetime, 0.5f);
    // With the first frame the shot is about 0.46 s old here, still inside its 0.5 s; the next
    // wait takes it to about 0.56 s.
    seconds(0.44);
    EXPECT_EQ(shots().size(), 1u);
    seconds(0.1);
    EXPECT_TRUE(shots().empty()); // gone once its lifetime ran out
}

TEST_F(Shooting, DoubleAndTripleVolleysSpreadAroundTheFiringPoint) {
    const struct {
        bool doubled, tripled;
        std::vector<float> offsets;
    } cases[] = {
        {false, false, {0.0f}},
        {true, false, {-0.5f, 0.5f}},
        {false, true, {-0.65f, 0.0f, 0.65f}},
        {true, true, {-0.65f, 0.0f, 0.65f}}, // a triple bought after a double-fire gate wins
    };
    for (const auto& c : cases) {
        engine::World fresh;
        engine::PhysicsWorld::of(fresh);
        // The boat stands at x = 1, so shots spread around the world's centre instead of the
        // firing point would fail.
        RunnerShooter& shooter = addBoat({1.0f, 0, 0});
        shooter._doubleShoot = c.doubled;
        shooter._tripleShoot = c.tripled;
        shooter.shootCooldown = 10;
        shooter._lastShootTime = -10;
        shooter._shoot = true;
        fresh.frame(kFrame);
        const std::vector<float> offsets = shotOffsets(shooter);
        ASSERT_EQ(offsets.size(), c.offsets.size()) << c.doubled << c.tripled;
        for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_NEAR(offsets[i], c.offsets[i], 1e-4f);
        for (RunnerProjectile* shot : shots()) EXPECT_NEAR(shot->transform().position().y, 1.0f, 1e-4f);
    }
}

TEST_F(Shooting, AShotThatHitsAGateStopsThere) {
    RunnerShooter& shooter = addBoat();
    // Both gates stand in the line of fire. The one hit lifts the near gate from -3000 to -2000,
    // and the far gate keeps its value only if the shot ends at the first.
    Gate& near = addGate(0, 10, -3000);
    Gate& far = addGate(0, 14, -3000);
    shooter.shootCooldown = 10;
    shooter._lastShootTime = -10;
    shooter._shoot = true;
    seconds(1.0);
    EXPECT_FLOAT_EQ(near.money, -2000.0f);
    EXPECT_FLOAT_EQ(far.money, -3000.0f);
    EXPECT_TRUE(shots().empty()); // two frames after the hit it is gone
}

TEST_F(Shooting, FireChangesAreAnnouncedWithWhatTheyWereAndBecame) {
    RunnerShooter& shooter = addBoat();
    shooter.shootCooldown = 0.4f;
    // Holds copies of both states, so they can be checked after the event call has returned.
    std::vector<std::pair<RunnerShooter::FireState, RunnerShooter::FireState>> changes;
    const auto listener = RunnerShooter::fireChangedEvent.add(
        [&](const RunnerShooter::FireState& before, const RunnerShooter::FireState& after) {
            changes.emplace_back(before, after);
        });
    // The rate argument counts five times in seconds: 0.01 takes 0.05 s off the interval, from 0.4
    // to 0.35.
    shooter.IncreaseProjectileRate(0.01f); // a +10 fire-rate gate
    shooter.IncreaseProjectileLifeTime(0);  // changes nothing: no announcement
    RunnerShooter::fireChangedEvent.remove(listener);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes[0].first.interval, 0.4f);
    EXPECT_FLOAT_EQ(changes[0].second.interval, 0.35f);
}

} // namespace
