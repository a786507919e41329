// The runner's pieces in the shipped level scenes and courses, played through the touch feed.
#include "RunnerLevelFixture.h"

#include "Project/Ammo/AmmoBucket.h"
#include "Project/Ammo/AmmoPack.h"
#include "Project/Gates/AmmoBucketUpgradeGate.h"
#include "Project/Gates/Gate.h"
#include "Project/Gates/OpeningGate.h"
#include "Project/Gates/ShooterGate.h"
#include "Project/Offers/AmmoPackUpgrade.h"
#include "Project/Offers/DoubleShootButton.h"
#include "Project/Shooting/RunnerProjectile.h"
#include "Project/Shooting/RunnerShooter.h"
#include "Project/Shop/MoneyManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr const char* kTutorial = "VoxelLoaderNewRunnerTutorial";
constexpr const char* kLevel = "VoxelLoader";

// The first object of type T along the course (by z) that `keep` accepts.
template <class T, class F> T* firstAlong(F&& keep) {
    // Keeps the smallest z seen so far, so the order in which objects are found does not matter.
    // Returns null when `keep` accepts none, which callers assert on before use.
    T* found = nullptr;
    for (T* each : engine::findObjectsOfType<T>())
        if (keep(*each) && (!found || each->transform().position().z < found->transform().position().z)) found = each;
    return found;
}

class Gameplay : public RunnerLevel {};

TEST_F(Gameplay, ShotsLoadATutorialPackOneRocketEachAndTheFullPackFliesIntoTheBucket) {
    load(kTutorial);
    startRun();
    runFor(0.5); // the pack offer announced the pack level: the packs are built
    AmmoPack* pack = firstAlong<AmmoPack>([](AmmoPack&) { return true; });
    AmmoBucket* bucket = firstAlong<AmmoBucket>([](AmmoBucket&) { return true; });
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(bucket, nullptr);
    // The pack is destroyed once the bucket has absorbed it. The Ref then tests false, which is
    // how the waits below notice; the raw pointer would be left dangling.
    const engine::Ref<AmmoPack> first = *pack;
    const int capacity = pack->Capacity();
    std::vector<int> powerAfterEachHit;
    // Notes the pack's power at each hit on this pack alone. The hit is already counted when the
    // event comes, so a capacity of 3 should give 1, 2, 3.
    const auto listener = RunnerProjectile::hitEvent.add([&](engine::GameObject& hit) {
        if (first && &hit == &first->gameObject()) powerAfterEachHit.push_back(first->GetPower());
    });
    ASSERT_TRUE(runUntil([&] { return !first || first->pick; }, 8.0));
    RunnerProjectile::hitEvent.remove(listener);
    ASSERT_EQ(static_cast<int>(powerAfterEachHit.size()), capacity); // full by shots, not by the boat
    for (int i = 0; i < capacity; ++i) EXPECT_EQ(powerAfterEachHit[i], i + 1);
    ASSERT_TRUE(runUntil([&] { return !first; }, 4.0)); // it flies, and is absorbed
    // At least, not exactly: other packs may have reached the bucket in the meantime.
    EXPECT_GE(bucket->Power(), capacity);
    EXPECT_GE(bucket->EnabledRockets(), 7); // the tutorial's table: seven rockets a pack
}

TEST_F(Gameplay, RackRocketsOpenTheBucketGatesAtFiveTenAndFifteen) {
    // Stored before the level loads, because the pack level decides which packs are built.
    engine::SettingsStore::instance().setInt(AmmoPackUpgrade::kSettingsKey, 2); // the largest packs
    load(kLevel, "@templates/courses/open_water.json", 9);
    startRun();
    runFor(0.5);
    AmmoBucket* bucket = firstAlong<AmmoBucket>([](AmmoBucket&) { return true; });
    ASSERT_NE(bucket, nullptr);
    auto opened = [&] {
        std::vector<bool> open;
        // A bucket gate counts as open when it exists and is not `complete`; a closed one is held
        // complete.
        for (const auto& gate : bucket->ammoBucketUpgradeGates) open.push_back(gate && !gate->complete);
        return open;
    };
    // Fill the packs in course order, as shots would; each adds rack rockets by its size.
    std::vector<int> racks;
    // Each round fills the next pack that is not yet flying, waits for the bucket to absorb it,
    // and then compares the gates with the new rocket count. The null check ends the test if the
    // packs run out, where the loop would otherwise have no way on.
    while (bucket->EnabledRockets() < 15) {
        AmmoPack* pack = firstAlong<AmmoPack>([](AmmoPack& p) { return !p.pick; });
        ASSERT_NE(pack, nullptr) << "the packs ran out at " << bucket->EnabledRockets();
        const engine::Ref<AmmoPack> flying = *pack;
        while (!pack->IsLoaded()) pack->LoadAmmo();
        ASSERT_TRUE(runUntil([&] { return !flying; }, 4.0));
        const int rack = bucket->EnabledRockets();
        racks.push_back(rack);
        // Works for whatever step the packs give: 9 rockets expect only the first gate open, 12
        // the first two, 15 all three.
        EXPECT_EQ(opened(), (std::vector<bool>{rack >= 5, rack >= 10, rack >= 15})) << "with " << rack << " rockets";
    }
    EXPECT_GE(racks.size(), 3u); // the largest packs give four or five each: several steps on the way
    // The gate's text sits under its plate, so the plate is found as the nearest sprite going up
    // from the text.
    auto* plate = bucket->ammoBucketUpgradeGates[0]->text->gameObject().getComponentInParent<engine::SpriteRenderer>();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->color, engine::Color::white()); // lit up as open
}

TEST_F(Gameplay, PassingAMoneyGateChangesTheRunMoneyByItsValue) {
    load(kTutorial);
    MoneyManager* money = engine::findObjectOfType<MoneyManager>();
    ASSERT_NE(money, nullptr);
    startRun();
    steerTo(2.5f); // the +2000 side of the first pair
    float before = 0, value = 0;
    std::string kind;
    const auto listener = Gate::gatePassedEvent.add([&](const std::string& k, float v) {
        // Keeps the first gate passed and ignores later ones, so kind and value belong to the same
        // gate.
        if (!kind.empty()) return;
        kind = k;
        value = v;
    });
    Gate* pair = firstAlong<Gate>([](Gate& g) { return g.Kind() == "money"; });
    ASSERT_NE(pair, nullptr);
    // Waits until the boat is within 8 units of the pair and only then reads the money, so that
    // earlier income stays out of the difference. Either gate of the pair will do, as they stand
    // at the same z.
    ASSERT_TRUE(runUntil([&] { return boat().transform().position().z > pair->transform().position().z - 8; }, 20.0));
    before = money->CurrentMoney();
    ASSERT_TRUE(runUntil([&] { return !kind.empty(); }, 3.0));
    Gate::gatePassedEvent.remove(listener);
    EXPECT_EQ(kind, "money");
    EXPECT_GE(value, 2000.0f); // shots raised it on the way in
    EXPECT_FLOAT_EQ(money->CurrentMoney() - before, value);
}

TEST_F(Gameplay, FireGatesChangeTheIntervalAndTheRangeByTheirValue) {
    const struct {
        float side;
        bool rate;
    } cases[] = {{-2.5f, true}, {2.5f, false}};
    // The level is loaded again for each case, so the change made by the first gate does not carry
    // into the second.
    for (const auto& c : cases) {
        load(kTutorial);
        startRun();
        RunnerShooter& shooter = *RunnerShooter::OfPlayer();
        ShooterGate* gate = firstAlong<ShooterGate>([&](ShooterGate& g) { return g.fireRate == c.rate; });
        ASSERT_NE(gate, nullptr);
        // Steering begins 30 units ahead, which leaves the boat time to cross to the wanted side.
        // Interval and lifetime are read at the same point, before the gate can change them.
        ASSERT_TRUE(runUntil([&] { return boat().transform().position().z > gate->transform().position().z - 30; }, 25.0));
        steerTo(c.side);
        const float interval = shooter.FireInterval(), lifetime = shooter.ProjectileLifeTime();
        float value = 0;
        const auto listener = Gate::gatePassedEvent.add([&](const std::string&, float v) { value = v; });
        ASSERT_TRUE(runUntil([&] { return gate->complete; }, 5.0));
        Gate::gatePassedEvent.remove(listener);
        ASSERT_GT(value, 0.0f);
        if (c.rate) {
            // The interval drops by value / 1000 * 5 seconds, with a floor of 0.14 s. From 0.5 s,
            // a value of 10 gives 0.45 s, while 100 would ask for zero and stops at 0.14 s.
            EXPECT_NEAR(shooter.FireInterval(), std::max(0.14f, interval - value / 1000.0f * 5.0f), 1e-5f);
            EXPECT_FLOAT_EQ(shooter.ProjectileLifeTime(), lifetime);
        } else {
            // Range grows as projectile lifetime, by a hundredth of the value: 25 adds 0.25 s. The
            // interval must not move, just as the lifetime must not in the other case.
            EXPECT_NEAR(shooter.ProjectileLifeTime(), lifetime + value / 100.0f, 1e-5f);
            EXPECT_FLOAT_EQ(shooter.FireInterval(), interval);
        }
    }
}

// The run is never started here: the barriers turn on their own time. Left and right are told
// apart by the sign of x.
TEST_F(Gameplay, ABarrierPairTakesTurnsOnItsPeriod) {
    load(kLevel, "@templates/courses/locks.json", 5);
    runFor(0.2);
    OpeningGate* left = firstAlong<OpeningGate>([](OpeningGate& g) { return g.transform().position().x < 0; });
    OpeningGate* right = firstAlong<OpeningGate>([](OpeningGate& g) { return g.transform().position().x > 0; });
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(runUntil([&] { return left->gateState == GateState::Open; }, 2.0));
    EXPECT_EQ(right->gateState, GateState::Closed);
    const double opened = time;
    // Each holds 1.5 s and turns over 0.6 s: 2.1 s later they have swapped, 4.2 s later they are back.
    ASSERT_TRUE(runUntil([&] { return left->gateState == GateState::Closed; }, 3.0));
    // The tolerance of 0.05 s covers the few frames by which a wait can notice the change late.
    // Both times are measured from the same opening, so the second check also catches a drift over
    // the full period.
    EXPECT_NEAR(time - opened, 2.1, 0.05);
    EXPECT_EQ(right->gateState, GateState::Open);
    ASSERT_TRUE(runUntil([&] { return left->gateState == GateState::Open; }, 3.0));
    EXPECT_NEAR(time - opened, 4.2, 0.05);
}

TEST_F(Gameplay, TheDoubleShotButtonTurnsOneShotIntoTwo) {
    load(kLevel, "@templates/courses/calm_bay.json", 8); // a level with the button and no pop-up
    std::vector<int> volleys;
    const auto listener = RunnerShooter::volleyEvent.add([&](int shots) { volleys.push_back(shots); });
    startRun();
    ASSERT_TRUE(runUntil([&] { return volleys.size() >= 2; }, 3.0));
    EXPECT_EQ(volleys.back(), 1);

    DoubleShootButton* offer = engine::findObjectOfType<DoubleShootButton>();
    ASSERT_NE(offer, nullptr);
    // Lays out the interface now, so that the corners read next are where the button really
    // stands.
    engine::UiSystem::current()->layout();
    glm::vec3 corners[4];
    offer->button->gameObject().getComponent<engine::RectTransform>()->worldCorners(corners);
    // Corners 0 and 2 are opposite each other, so their midpoint is the button's centre: (100,
    // 200) and (300, 280) give (200, 240).
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    feed.press(1, centre); // a second finger taps the button while the first steers
    runFor(0.1);
    feed.release(1);
    runFor(0.1);
    EXPECT_TRUE(offer->BoughtDouble());
    // The single shots fired before the tap are cleared, so the wait needs two new volleys and the
    // check reads the later of them.
    volleys.clear();
    ASSERT_TRUE(runUntil([&] { return volleys.size() >= 2; }, 3.0));
    RunnerShooter::volleyEvent.remove(listener);
    EXPECT_EQ(volleys.back(), 2);
}

} // namespace
