// The boat's hit points in the fight: hits, sinking, smoke, revive, the layered shield and immunity.
#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "engine/core/World.h"
#include "engine/services/LocalPublishingSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Holds one boat at a time and records what the health code announces. The events belong to the
// class and not to one boat, so the listeners added once in SetUp also hear each boat that
// makeBoat puts in place later, and TearDown must remove them because they point into this
// fixture.
class BoatHealthFight : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>());
        makeBoat();
        hits = BoatHealth::takeHitEvent.add([this] { ++hitCount; });
        kills = BoatHealth::killEvent.add([this] { ++killCount; });
        changes = BoatHealth::healthChangedEvent.add([this](int current, int max) { shown.push_back({current, max}); });
    }
    void TearDown() override {
        BoatHealth::takeHitEvent.remove(hits);
        BoatHealth::killEvent.remove(kills);
        BoatHealth::healthChangedEvent.remove(changes);
        engine::PublishingSdk::uninstall();
    }
    // A fresh boat with its smoke and health number.
    void makeBoat() {
        // Moves the fixture's pointers to the new boat, smoke and text. The earlier objects stay
        // in the world.
        engine::World::ActivationBatch batch(world);
        engine::GameObject& boat = engine::GameObject::create("Boat");
        health = &boat.addComponent<BoatHealth>();
        auto& smokeObject = engine::GameObject::create("Smoke");
        smoke = &smokeObject.addComponent<engine::ParticleSystem>();
        // Smoke that plays later must then have been started by the health code or by the test
        // itself.
        smoke->playOnAwake = false;
        health->smokeParticle = *smoke;
        auto& textObject = engine::GameObject::create("HealthText");
        text = &textObject.addComponent<engine::Text>();
        health->healthText = *text;
    }
    // Also fills the boat up: after setMax(10) the health is 10, and the tests hit it down from
    // there.
    void setMax(int max) {
        BoatsScriptableObject::Boat boat;
        boat.health = max;
        health->SetHealth(boat);
    }
    // Three shield icons under the HUD object tagged "ShieldUI", found when the fight starts.
    void addShieldIcons(int count) {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& holder = engine::GameObject::create("Shields");
        holder.setTag("ShieldUI");
        for (int i = 0; i < count; ++i) {
            engine::GameObject& icon = engine::GameObject::create("Shield");
            icon.transform().setParent(&holder.transform());
            // Hidden at first, so an icon seen switched on was switched on by the shield.
            icon.setActive(false);
            icons.push_back(&icon);
        }
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.frame(1.0 / 60);
    }

    engine::World world;
    BoatHealth* health = nullptr;
    engine::ParticleSystem* smoke = nullptr;
    engine::Text* text = nullptr;
    std::vector<engine::GameObject*> icons;
    engine::ListenerId hits, kills, changes;
    int hitCount = 0, killCount = 0;
    std::vector<std::pair<int, int>> shown;
};

TEST_F(BoatHealthFight, AHitLowersTheHealthAndTheSinkingHitSinksTheBoat) {
    struct Case {
        int max, before, hit, after;
        bool survived, sunk;
        const char* text;
    };
    const Case cases[] = {
        {10, 10, 3, 7, true, false, "7"},
        {10, 3, 5, -2, false, true, "0"}, // below zero: the number shows 0, no hit event, sunk
        {10, 3, 3, 0, false, true, "0"},
        {10, 10, 0, 10, false, false, "10"}, // a refresh is no hit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " " << c.before << " hit " << c.hit);
        // A boat sunk by the case before would ignore the hits of this one.
        makeBoat();
        setMax(c.max);
        // Brings a full boat to the starting health: for 10 and 3 this is a hit of 7. Where the
        // two are equal it is a hit of 0.
        health->TakeHit(c.max - c.before);
        // The preparing hit raised events of its own, which must not count.
        hitCount = killCount = 0;
        health->TakeHit(c.hit);
        frames(1);
        EXPECT_EQ(health->CurrentHealth(), c.after);
        EXPECT_EQ(hitCount, c.survived ? 1 : 0);
        EXPECT_EQ(killCount, c.sunk ? 1 : 0);
        EXPECT_EQ(health->IsSinked(), c.sunk);
        EXPECT_EQ(text->text, c.text);
        ASSERT_FALSE(shown.empty());
        // The event carries the health as it stands, even below zero: 3 less a hit of 5 is
        // announced as -2 of 10 while the text shows 0.
        EXPECT_EQ(shown.back(), std::make_pair(c.after, c.max)) << "every change is announced";
    }
}

TEST_F(BoatHealthFight, HitsWhileSunkOrAfterTheCollapseChangeNothing) {
    setMax(10);
    health->TakeHit(10);
    ASSERT_TRUE(health->IsSinked());
    health->TakeHit(4);
    EXPECT_EQ(health->CurrentHealth(), 0);
    EXPECT_EQ(killCount, 1) << "the boat sinks once";

    health->StartRevive();
    // The revive has set the health to 5, half of 10, so the boat is afloat again and the next hit
    // is stopped by the immunity and not by being sunk.
    health->Immune();
    health->TakeHit(4);
    EXPECT_EQ(health->CurrentHealth(), 5);
}

TEST_F(BoatHealthFight, SmokeRisesBelowAQuarterOfTheMaximum) {
    // The values fit a quarter rounded down, with smoke strictly below it. 10 / 4 gives 2, so 2 is
    // clear and 1 smokes; 12 / 4 gives 3, so 3 is clear and 2 smokes.
    for (const auto& [max, smokeFrom] : {std::pair{10, 1}, std::pair{12, 2}}) {
        SCOPED_TRACE(max);
        setMax(max);
        // The same boat serves both rounds, so smoke from the first must be stopped before the
        // second.
        smoke->stop();
        // Leaves the health one point above the smoking value: for 10 and 1 it is a hit of 8, down
        // to 2.
        health->TakeHit(max - smokeFrom - 1);
        EXPECT_FALSE(smoke->isPlaying()) << "at " << smokeFrom + 1;
        health->TakeHit(1);
        EXPECT_TRUE(smoke->isPlaying()) << "at " << smokeFrom;
    }
}

TEST_F(BoatHealthFight, AReviveRestoresHalfTheMaximumOnlyToASunkBoat) {
    // An odd maximum shows the rounding: half of 7 is restored as 3.
    setMax(7);
    health->TakeHit(2);
    health->StartRevive();
    EXPECT_EQ(health->CurrentHealth(), 5) << "a floating boat is not 'revived' down to half";
    // From 5 down to -4; the revive must set the health to 3 and not add 3 to what is left.
    health->TakeHit(9);
    ASSERT_TRUE(health->IsSinked());
    // Started by hand, so that the check below proves the revive stops it.
    smoke->play();
    health->StartRevive();
    EXPECT_FALSE(health->IsSinked());
    EXPECT_EQ(health->CurrentHealth(), 3);
    EXPECT_EQ(shown.back(), std::make_pair(3, 7));
    EXPECT_EQ(text->text, "3");
    EXPECT_FALSE(smoke->isPlaying());
}

TEST_F(BoatHealthFight, EachShieldLayerTakesOneHitAndTheLastSwitchesItOff) {
    addShieldIcons(3);
    setMax(10);
    // The icons have to exist before this call, since they are looked up and not handed over.
    health->SetReferences();
    health->Shield();
    frames(4);
    for (engine::GameObject* icon : icons) EXPECT_TRUE(icon->activeSelf());
    // Three hits of 2 use up three layers, however strong each hit is, and the health stays at 10.
    // The fourth, after the loop, gets through and leaves 8.
    for (int hit = 0; hit < 3; ++hit) {
        health->TakeHit(2);
        EXPECT_EQ(health->CurrentHealth(), 10) << "hit " << hit;
        EXPECT_FALSE(icons[static_cast<std::size_t>(hit)]->activeSelf()) << "icons go out first to last";
    }
    EXPECT_FALSE(health->ShieldOn());
    health->TakeHit(2);
    EXPECT_EQ(health->CurrentHealth(), 8);
}

} // namespace
