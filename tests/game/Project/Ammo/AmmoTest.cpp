/*
 * Runs ammo packs and buckets on a small course: hits load a pack, a full or touched pack flies
 * along the conveyor to the current bucket, and its size becomes rack rockets that open upgrade
 * gates. Tests that need the flight add a conveyor, let one frame pass and call startRun before a
 * pack is sent. Tests of the bucket alone call IncreasePower or BulletHit directly and need no
 * conveyor. The events are static, so a test that adds a listener has to remove it again.
 */
#include "../CourseFixture.h"

#include "Runner/Boat/InputManager.h"

#include <vector>

namespace {

class Ammo : public CourseFixture {
protected:
    // What the first touch's gameStartedEvent does for the packs: the conveyor lines up the buckets.
    void startRun() { engine::findObjectOfType<RunnerConveyor>()->StartConveyor(); }

    static int activeRockets(const AmmoPack& pack) {
        int active = 0;
        for (engine::Transform* rocket : pack.rockets->transform().children()) active += rocket->gameObject().activeSelf();
        return active;
    }
    // Loads the pack full; it then flies to the current bucket.
    static void fill(AmmoPack& pack, int hits) {
        for (int i = 0; i < hits; ++i) pack.LoadAmmo();
    }
};

TEST_F(Ammo, EachHitLoadsOneRocketUntilThePackIsPicked) {
    AmmoPack& pack = addPack(0, 20, 4);
    frames(1);
    pack.LoadAmmo();
    pack.LoadAmmo();
    EXPECT_EQ(pack.GetPower(), 2);
    EXPECT_EQ(activeRockets(pack), 2);
    pack.Pick();
    pack.LoadAmmo();
    EXPECT_EQ(pack.GetPower(), 2);
    EXPECT_EQ(activeRockets(pack), 2);
    EXPECT_FALSE(pack.IsLoaded());
}

TEST_F(Ammo, AFullPackFliesIntoTheCurrentBucketAndAddsItsRockets) {
    addConveyor();
    AmmoBucket& bucket = addBucket(60);
    AmmoPack& pack = addPack(3, 20, 8);
    frames(1);
    startRun();
    // This Ref turns false once the pack is destroyed, which is how the test sees the flight end;
    // the plain reference can't tell.
    engine::Ref<AmmoPack> flying = pack;
    int picked = -1;
    const auto listener = AmmoPackPickup::packPickedEvent.add([&](int rockets) { picked = rockets; });
    fill(pack, 8);
    // The listener writes to a local through a reference, so it must not outlive this test.
    AmmoPackPickup::packPickedEvent.remove(listener);
    EXPECT_EQ(picked, 8);
    seconds(0.6);
    ASSERT_TRUE(flying);
    EXPECT_NEAR(pack.transform().position().x, 0.0f, 0.01f); // over the conveyor
    EXPECT_EQ(bucket.Power(), 0);
    seconds(1.2); // 40 units at 40 a second after the first 10
    EXPECT_FALSE(flying);
    EXPECT_EQ(bucket.Power(), 8);
    EXPECT_EQ(bucket.EnabledRockets(), 3); // an 8-pack is worth 3 rack rockets
}

TEST_F(Ammo, RackRocketsOpenTheGatesAtFiveTenAndFifteen) {
    std::vector<int> opened;
    const auto listener = AmmoBucket::bucketGateOpenedEvent.add([&](int index) { opened.push_back(index); });
    AmmoBucket& bucket = addBucket(60);
    frames(1);
    // A 4-pack is worth 2 rockets: 2, 4, 6 passes five and opens gate 0. The 16 and 13 below are
    // worth 5 each, giving 11 and 16, which pass ten and fifteen.
    for (int i = 0; i < 3; ++i) bucket.IncreasePower(4, 1); // 2 + 2 + 2
    EXPECT_EQ(bucket.EnabledRockets(), 6);
    EXPECT_EQ(opened, std::vector<int>{0});
    EXPECT_FALSE(bucket.ammoBucketUpgradeGates[0]->complete); // open for the boat
    EXPECT_TRUE(bucket.ammoBucketUpgradeGates[1]->complete);
    bucket.IncreasePower(16, 1); // 11
    bucket.IncreasePower(13, 1); // 16
    AmmoBucket::bucketGateOpenedEvent.remove(listener);
    EXPECT_EQ(opened, (std::vector<int>{0, 1, 2}));
}

TEST_F(Ammo, SevenShotsOnABucketAddOneRocketAndTheEighthStartsANewCount) {
    AmmoBucket& bucket = addBucket(60);
    frames(1);
    for (int i = 0; i < 7; ++i) bucket.BulletHit();
    EXPECT_EQ(bucket.EnabledRockets(), 1);
    // The count restarts at each rocket: 7 + 6 = 13 hits still make one, and the 14th makes two.
    for (int i = 0; i < 6; ++i) bucket.BulletHit();
    EXPECT_EQ(bucket.EnabledRockets(), 1);
    bucket.BulletHit();
    EXPECT_EQ(bucket.EnabledRockets(), 2);
}

TEST_F(Ammo, PackSizesOutsideTheTableUseItsEnds) {
    EXPECT_EQ(AmmoBucket::RocketsFor(AmmoBucket::ammoToBucket, 20), 5);
    EXPECT_EQ(AmmoBucket::RocketsFor(AmmoBucket::ammoToBucket, 0), 1);
    // The tutorial table's low end is worth more than its high end: a size of 2 takes the 7 at the
    // bottom, 30 the 5 at the top.
    EXPECT_EQ(AmmoBucket::RocketsFor(AmmoBucket::ammoToBucketTutorial, 30), 5);
    EXPECT_EQ(AmmoBucket::RocketsFor(AmmoBucket::ammoToBucketTutorial, 2), 7);
}

TEST_F(Ammo, AFullRackTakesNoMoreRocketsEvenInTheTutorial) {
    AmmoBucket& tutorial = addBucket(60, 10, true);
    AmmoBucket& normal = addBucket(120, 4);
    frames(1);
    tutorial.IncreasePower(7, 1);
    tutorial.IncreasePower(7, 1); // seven more into three free slots
    EXPECT_EQ(tutorial.EnabledRockets(), 10);
    // Power takes the full 7 + 7 = 14 although the rack stops at 10.
    EXPECT_EQ(tutorial.Power(), 14);
    normal.IncreasePower(16, 1);
    normal.IncreasePower(16, 1);
    EXPECT_EQ(normal.EnabledRockets(), 4);
}

TEST_F(Ammo, ATutorialBucketOpensItsOneGateAtFourteen) {
    AmmoBucket& bucket = addBucket(60, 28, true);
    frames(1);
    // Sizes 6 and 7 are worth 7 rockets each here. The first 7 would already pass the five that
    // opens gate 0 of a normal bucket, yet this gate waits for 14.
    bucket.IncreasePower(6, 1);
    EXPECT_TRUE(bucket.ammoBucketUpgradeGates[0]->complete);
    bucket.IncreasePower(7, 1);
    EXPECT_EQ(bucket.EnabledRockets(), 14);
    EXPECT_FALSE(bucket.ammoBucketUpgradeGates[0]->complete);
    EXPECT_TRUE(bucket.ammoBucketUpgradeGates[1]->complete);
}

TEST_F(Ammo, PassedBucketsHandPacksToTheNextAndAfterTheLastAPackIsJustCollected) {
    addConveyor();
    AmmoBucket& second = addBucket(160); // made first, yet further along the course
    AmmoBucket& first = addBucket(60);
    frames(1);
    startRun();
    fill(addPack(0, 20, 4), 4);
    seconds(2.0);
    EXPECT_EQ(first.Power(), 4);
    // Completing this bucket makes the one at 160 current, so the pack sent next must leave the
    // first at 4.
    first.CompleteBucket();
    fill(addPack(0, 80, 4), 4);
    seconds(3.0);
    EXPECT_EQ(second.Power(), 4);
    second.CompleteBucket();
    engine::Ref<AmmoPack> late = addPack(0, 170, 4);
    fill(*late, 4);
    seconds(1.0);
    EXPECT_FALSE(late); // collected with nowhere to go
    EXPECT_EQ(first.Power(), 4);
    EXPECT_EQ(second.Power(), 4);
}

TEST_F(Ammo, TheBoatTouchingAPackSendsItWithWhatItHolds) {
    addConveyor();
    AmmoBucket& bucket = addBucket(60);
    AmmoPack& pack = addPack(0, 6, 8);
    addBoat({0, 0, 0}, true).shootCooldown = 100; // no shots: only the touch sends it
    frames(1);
    startRun();
    pack.LoadAmmo();
    pack.LoadAmmo();
    engine::Ref<AmmoPack> touched = pack;
    seconds(3.0);
    // The pack holds 2 of its 8, so it can't have left by being full; the touch sends it, and the
    // bucket gets 2, not 8.
    EXPECT_FALSE(touched); // flown into the bucket
    EXPECT_EQ(bucket.Power(), 2);
}

TEST_F(Ammo, TakingABucketGatePaysItsMoneyAndClosesTheOthers) {
    addMoneyManager(1000);
    AmmoBucket& bucket = addBucket(30);
    addBoat({3.4f, 0, 0}, true);
    frames(1);
    bucket.IncreasePower(16, 1);
    bucket.IncreasePower(16, 1); // 10: gates 1 open (the middle stays closed: the band skipped it)
    // Opened by hand, since ten rockets are short of the fifteen that open gate 2.
    bucket.EnableGate(2);
    seconds(4.5);
    EXPECT_TRUE(bucket.isCompleted);
    // 1000 at the start plus 20000 for the gate taken.
    EXPECT_FLOAT_EQ(engine::findObjectOfType<MoneyManager>()->CurrentMoney(), 21000.0f);
    for (const auto& gate : bucket.ammoBucketUpgradeGates) {
        if (!gate) continue; // the one taken is gone
        EXPECT_TRUE(gate->complete);
    }
}

} // namespace
