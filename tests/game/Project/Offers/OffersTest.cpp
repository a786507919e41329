/*
 * Covers the offers that trade a watched video for better packs, bucket gates, volleys or boats,
 * and the conditions under which they appear. The level played comes from GameManager, the stored
 * upgrade level from the settings store and the availability of videos from the installed
 * publishing SDK, so tests set these before letting an offer start. Videos settle at once here,
 * which lets a reward be checked right after the call that asks for it. Rewards reach the packs,
 * gates and money through static events, and local listeners on those are removed within the test
 * that added them.
 */
#include "../CourseFixture.h"

#include "Project/Ammo/AmmoPackBase.h"
#include "Project/Evolution/EvolutionManager.h"
#include "Project/Finish/LevelEnd.h"
#include "Project/Gates/UpgradeGate.h"
#include "Project/Offers/AmmoPackUpgrade.h"
#include "Project/Offers/DoubleShootButton.h"
#include "Project/Offers/StackingGateUpgrade.h"
#include "Project/Offers/UpgradeBoatUISwitch.h"
#include "Project/Offers/UpgradeGateUI.h"
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/ui/Button.h"

#include <vector>

namespace {

class Offers : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        // Videos are available and pay out by default; a test that needs another answer calls
        // useAds again before it creates its offer.
        useAds(engine::AdsMode::Watch);
    }
    void TearDown() override {
        engine::PublishingSdk::uninstall();
        CourseFixture::TearDown();
    }
    // Installs a new local SDK with the given ad behaviour. Later calls in a test are how a table
    // of cases switches between videos that pay, are skipped or do not exist.
    void useAds(engine::AdsMode mode) {
        engine::LocalPublishingOptions options;
        options.ads = mode;
        options.adSeconds = 0; // settled at once
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(options));
    }
    void playLevel(int playCounter) { Quirn::Common::GameManager::Instance()->playCounter = playCounter; }

    // Creates a child that may start inactive, as the offer panels do: a panel found active later
    // must then have been opened by the offer.
    engine::GameObject& child(engine::GameObject& parent, const char* name, bool active = true) {
        engine::GameObject& object = engine::GameObject::create(name);
        object.transform().setParent(&parent.transform(), false);
        object.setActive(active);
        return object;
    }

    AmmoPackUpgrade& addPackOffer(int storedLevel) {
        // The level is stored before the offer exists, so it is there when the offer starts.
        engine::SettingsStore::instance().setInt(AmmoPackUpgrade::kSettingsKey, storedLevel);
        engine::World::ActivationBatch batch(world);
        engine::GameObject& holder = engine::GameObject::create("PackOffer");
        auto& offer = holder.addComponent<AmmoPackUpgrade>();
        // Two milestones part three levels of content: 0, 1 and 2, one text for each. The stored
        // level picks the milestone, so level 0 waits for course 2 and level 1 for course 4.
        offer.levelMileStones = {2, 4};
        offer.upgradeTexts = {"4 rockets", "8 rockets", "12 rockets"};
        offer.panel = child(holder, "Panel", false);
        offer.doubleShootPanel = child(holder, "TryDouble", false);
        offer.button = &child(*offer.panel, "Watch").addComponent<engine::Button>();
        return offer;
    }

    StackingGateUpgrade& addGateOffer(int storedLevel) {
        engine::SettingsStore::instance().setInt(StackingGateUpgrade::PLACEMENT_NAME, storedLevel);
        engine::World::ActivationBatch batch(world);
        engine::GameObject& holder = engine::GameObject::create("GateOffer");
        auto& offer = holder.addComponent<StackingGateUpgrade>();
        offer.levelMileStones = {3, 5};
        // A row belongs to a stored level and its three values to the three gates of a bucket, so
        // level 1 gives the third gate 30000.
        offer.gateValues = {{{5000, 10000, 20000}}, {{7500, 15000, 30000}}, {{10000, 20000, 40000}}};
        offer.panel = child(holder, "Panel", false);
        return offer;
    }

    DoubleShootButton& addVolleyButton() {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& object = engine::GameObject::create("DoubleShot");
        auto& button = object.addComponent<engine::Button>();
        auto& offer = object.addComponent<DoubleShootButton>();
        offer.button = button;
        return offer;
    }
};

TEST_F(Offers, AnOfferHiddenAndShownAgainStillHearsItsReward) {
    // The button stays hidden on the first four levels, so a later one is needed to have an active
    // offer to switch off and on.
    playLevel(6);
    RunnerShooter& shooter = addBoat();
    DoubleShootButton& offer = addVolleyButton();
    frames(1);
    EXPECT_TRUE(offer.IsListening());
    offer.gameObject().setActive(false);
    EXPECT_FALSE(offer.IsListening());
    offer.gameObject().setActive(true);
    EXPECT_TRUE(offer.IsListening());
    // The video settles inside this call. The purchase arrives only if activating the object again
    // has also restored its listener.
    offer.DoubleShot();
    EXPECT_TRUE(offer.BoughtDouble());
    EXPECT_TRUE(shooter._doubleShoot);
}

// A stored level moves the milestone that the count starts from, so course 3 brings an offer at
// level 0 but not at level 1. Courses 5 and 10 show the double-shot hint in place of the pack
// panel.
TEST_F(Offers, ThePackOfferComesOnItsMilestonesAndTheDoubleShotHintEveryFifthLevel) {
    const struct {
        int playCounter, storedLevel;
        engine::AdsMode ads;
        bool offer, hint;
    } cases[] = {
        {2, 0, engine::AdsMode::Watch, true, false},  // the first milestone
        {2, 0, engine::AdsMode::None, false, false},  // no video, no offer
        {2, 2, engine::AdsMode::Watch, true, false},  // even at the top level
        {3, 0, engine::AdsMode::Watch, true, false},  // every third level past the milestone of the level
        {3, 1, engine::AdsMode::Watch, false, false}, // the next milestone is 4
        {6, 1, engine::AdsMode::Watch, true, false},
        {6, 2, engine::AdsMode::Watch, false, false},
        {5, 1, engine::AdsMode::Watch, false, true},
        {10, 2, engine::AdsMode::Watch, false, true},
        {10, 2, engine::AdsMode::Skip, false, true}, // a video is there even if it will not pay
        {7, 0, engine::AdsMode::Watch, false, false},
    };
    for (const auto& c : cases) {
        // Each case gets its own world, so panels and offers of earlier cases cannot influence the
        // next one.
        engine::World fresh;
        useAds(c.ads);
        playLevel(c.playCounter);
        AmmoPackUpgrade& offer = addPackOffer(c.storedLevel);
        // Ten frames leave the offer time to decide, including any work it puts off past its first
        // frame.
        for (int i = 0; i < 10; ++i) fresh.frame(kFrame);
        EXPECT_EQ(offer.panel->activeSelf(), c.offer) << c.playCounter << " level " << c.storedLevel;
        EXPECT_EQ(offer.doubleShootPanel->activeSelf(), c.hint) << c.playCounter << " level " << c.storedLevel;
        // Either panel counts as a pop-up, so the flag is true for the hint as well as for the
        // offer.
        EXPECT_EQ(offer.IsPopUp(), c.offer || c.hint);
    }
}

TEST_F(Offers, AWatchedPackVideoRaisesTheStoredLevelAndRebuildsThePacks) {
    playLevel(2);
    AmmoPackUpgrade& offer = addPackOffer(0);
    std::vector<int> announced;
    // Added before the first frame to catch the announcement made at the start. The expected list
    // is therefore 0 for the stored level, then 1 for the upgrade.
    const auto listener = AmmoPackUpgrade::ammoUpgradeEvent.add([&](int level) { announced.push_back(level); });
    frames(10);
    // The reward is complete when this returns: the level is raised and stored, the packs are told
    // and the panel is closed. That is why the listener can be removed on the next line.
    offer.UpgradeAmmoPacks();
    AmmoPackUpgrade::ammoUpgradeEvent.remove(listener);
    EXPECT_EQ(announced, (std::vector<int>{0, 1}));
    EXPECT_EQ(engine::SettingsStore::instance().getInt(AmmoPackUpgrade::kSettingsKey), 1);
    EXPECT_FALSE(offer.panel->activeSelf());
}

// A stored 9 has to be cut down twice. The offer has levels 0 to 2, so it plays 2; the pack place
// has just two templates, so level 2 becomes index 1, the Medium pack.
TEST_F(Offers, AStoredLevelPastTheContentPlaysTheLastLevelAndPacksAreStillBuilt) {
    engine::ErrorContext errors(engine::ReadMode::Strict, "packs");
    std::vector<std::shared_ptr<engine::Template>> packs;
    for (const char* name : {"Small", "Medium"})
        packs.push_back(engine::Template::parse(std::string(R"({"root": {"name": ")") + name + R"("}})", errors));
    playLevel(3);
    AmmoPackUpgrade& offer = addPackOffer(9); // stored by a version with more levels
    AmmoPackBase* place = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        place = &engine::GameObject::create("PackPlace").addComponent<AmmoPackBase>();
        place->ammoPacks = packs; // this course has two sizes only
    }
    StackingGateUpgrade& gates = addGateOffer(9);
    std::vector<std::vector<int>> values;
    const auto listener = StackingGateUpgrade::gateUpgradeEvent.add([&](std::vector<int> v) { values.push_back(v); });
    // Capturing starts before the first frame, so an error logged while the offers and the pack
    // place start up would be counted.
    engine::LogCapture capture;
    frames(10);
    StackingGateUpgrade::gateUpgradeEvent.remove(listener);
    EXPECT_EQ(offer.PackLevel(), 2);
    ASSERT_NE(place->CurrentPack(), nullptr);
    EXPECT_EQ(place->CurrentPack()->name(), "Medium");
    EXPECT_EQ(gates.GateLevel(), 2);
    // The bucket gates get the last row of values, announced a single time although the stored
    // level is far beyond it.
    EXPECT_EQ(values, (std::vector<std::vector<int>>{{10000, 20000, 40000}}));
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
}

// Courses 7 and 12 show the offer and 8 does not. On course 6 a pack offer at stored level 0 is
// due, being on a third level past its milestone, so the gate offer stays closed.
TEST_F(Offers, TheBucketGateOfferWaitsForLevelsWithoutAPackOffer) {
    const struct {
        int playCounter;
        bool withPackOffer, shown;
    } cases[] = {
        {7, false, true}, {12, false, true}, {8, false, false}, {6, true, false} /* the pack offer is due */,
    };
    for (const auto& c : cases) {
        engine::World fresh;
        useAds(engine::AdsMode::Watch);
        playLevel(c.playCounter);
        // Built before the gate offer, so the pack offer is already in the world when the other
        // one starts.
        if (c.withPackOffer) addPackOffer(0);
        StackingGateUpgrade& offer = addGateOffer(0);
        for (int i = 0; i < 10; ++i) fresh.frame(kFrame);
        EXPECT_EQ(offer.panel->activeSelf(), c.shown) << c.playCounter;
    }
}

TEST_F(Offers, AWatchedBucketGateVideoRaisesEveryBucketGate) {
    playLevel(7);
    StackingGateUpgrade& offer = addGateOffer(0);
    AmmoBucket& bucket = addBucket(60);
    frames(10);
    // The bucket was built with its own numbers; the start-up announcement has replaced them with
    // row 0, whose third value is 20000. The video then moves the stored level to row 1, whose
    // third value is 30000.
    EXPECT_FLOAT_EQ(bucket.ammoBucketUpgradeGates[2]->money, 20000.0f);
    offer.UpgradeGate();
    EXPECT_FLOAT_EQ(bucket.ammoBucketUpgradeGates[2]->money, 30000.0f);
    EXPECT_TRUE(bucket.ammoBucketUpgradeGates[0]->complete); // still closed until the rack opens it
    EXPECT_EQ(engine::SettingsStore::instance().getInt(StackingGateUpgrade::PLACEMENT_NAME), 1);
}

TEST_F(Offers, TheVolleyButtonSellsADoubleThenATripleAndGoesAtTheCourseEnd) {
    playLevel(4);
    DoubleShootButton& early = addVolleyButton();
    frames(1);
    EXPECT_FALSE(early.gameObject().activeSelf()); // not on the first four levels
    // The hidden button is taken away so that the second half of the test deals with one offer
    // alone.
    engine::destroy(early.gameObject());

    playLevel(5);
    RunnerShooter& shooter = addBoat();
    DoubleShootButton& offer = addVolleyButton();
    frames(1);
    ASSERT_TRUE(offer.gameObject().activeSelf());
    // The first purchase turns on the double and leaves the triple off. The button stays up to
    // sell the next step, and goes after the second purchase.
    offer.DoubleShot();
    EXPECT_TRUE(shooter._doubleShoot);
    EXPECT_FALSE(shooter._tripleShoot);
    offer.DoubleShot();
    EXPECT_TRUE(shooter._tripleShoot);
    EXPECT_FALSE(offer.gameObject().activeSelf());

    // The first offer is already hidden, so a new one is needed to show that the end of the course
    // hides a button still on sale.
    DoubleShootButton& again = addVolleyButton();
    frames(1);
    engine::GameObject& line = engine::GameObject::create("LevelEnd");
    // Calls the contact handler directly with the boat's object, which saves sailing a whole
    // course to trigger it.
    line.addComponent<LevelEnd>().OnEnter(shooter.gameObject()); // the boat reached the course's end
    EXPECT_FALSE(again.gameObject().activeSelf());
}

TEST_F(Offers, WithoutAVideoTheVolleyButtonShowsButCannotBePressed) {
    useAds(engine::AdsMode::None);
    playLevel(8);
    RunnerShooter& shooter = addBoat();
    DoubleShootButton& offer = addVolleyButton();
    frames(1);
    EXPECT_TRUE(offer.gameObject().activeSelf());
    EXPECT_FALSE(offer.button->interactable);
    // Calling the method goes round the disabled button, so this checks that the offer itself
    // grants nothing when there is no video.
    offer.DoubleShot();
    EXPECT_FALSE(shooter._doubleShoot);
}

// Two boats, the second from 40000; models are not needed to count the money.
void addTwoBoatEvolution(engine::World& world) {
    auto table = std::make_shared<BoatsScriptableObject>();
    table->boats.resize(2);
    table->boats[0].power = 0;
    // Kept just below the next boat's minimum, so the two money ranges do not overlap. Near 40000
    // neighbouring floats are about 0.004 apart, so 39999.99 does not round up to 40000.
    table->boats[0].maxMoney = 39999.99f;
    table->boats[1].power = 1;
    table->boats[1].minMoney = 40000.0f;
    table->boats[1].maxMoney = 1e12f;
    engine::World::ActivationBatch batch(world);
    auto& evolution = engine::GameObject::create("EvolutionManager").addComponent<EvolutionManager>();
    // One table serves both fields, so the outcome does not depend on which of them the manager
    // reads.
    evolution.boats = evolution.boatsVariant = table;
}

TEST_F(Offers, ThePaidUpgradePanelHoldsTheBoatUntilItClosesAndPaysWhatTheNextBoatNeeds) {
    std::vector<float> paid;
    // Records the payment itself, which tells the amount apart from the money the player already
    // had.
    const auto listener = Quirn::Common::QuirnOnTrigger::gateEnterEvent.add([&](float m) { paid.push_back(m); });
    UpgradeBoatUISwitch* uiSwitch = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& holder = engine::GameObject::create("UpgradeSwitch");
        uiSwitch = &holder.addComponent<UpgradeBoatUISwitch>();
        engine::GameObject& panel = child(holder, "Panel", false);
        panel.addComponent<UpgradeGateUI>();
        // The switch stays on the active holder and opens the inactive panel, so it can react to
        // the gate while the panel is closed.
        uiSwitch->panel = panel;
    }
    UpgradeGate& gate = addGate<UpgradeGate>(0, 12, 15000); // the course's value is not what it pays
    RunnerShooter& shooter = addBoat({0, 0, 0}, true);
    addTwoBoatEvolution(world);
    // With 24000 in hand and the next boat starting at 40000, the upgrade has to pay 16000. The
    // gate's own 15000 would leave the player at 39000, one boat short.
    addMoneyManager(24000);
    shooter._shoot = true;
    seconds(2.0);
    EXPECT_TRUE(uiSwitch->panel->activeSelf());
    EXPECT_FALSE(shooter._shoot);
    // The gate has already stopped the boat by now, so this position is the baseline for both
    // checks: holding still while the panel is open and sailing on after it closes.
    const float heldAt = shooter.transform().position().z;
    seconds(1.0);
    EXPECT_NEAR(shooter.transform().position().z, heldAt, 0.05f);
    // Opening the panel pays nothing yet; the money comes with the watched video.
    EXPECT_TRUE(paid.empty());

    uiSwitch->panel->getComponent<UpgradeGateUI>()->ShowADS(); // watched: pays and lets go
    EXPECT_EQ(paid, std::vector<float>{16000.0f});
    EXPECT_EQ(EvolutionManager::Instance()->CurrentPower(), 1);
    EXPECT_FALSE(uiSwitch->panel->activeSelf());
    // Shooting was on before the panel opened and comes back with its closing, as does the boat's
    // movement.
    EXPECT_TRUE(shooter._shoot);
    seconds(1.0);
    EXPECT_GT(shooter.transform().position().z, heldAt + 5.0f);
    Quirn::Common::QuirnOnTrigger::gateEnterEvent.remove(listener);
    (void)gate;
}

} // namespace

namespace {

TEST_F(Offers, AFreeUpgradeGateAtTheLastBoatAddsNoMoney) {
    std::vector<float> paid;
    const auto listener = Quirn::Common::QuirnOnTrigger::gateEnterEvent.add([&](float m) { paid.push_back(m); });
    UpgradeGate& gate = addGate<UpgradeGate>(0, 12, 15000);
    // A free gate needs no panel and no video: sailing through it is enough to trigger the
    // upgrade.
    gate.free = true;
    RunnerShooter& shooter = addBoat({0, 0, 0}, true);
    addTwoBoatEvolution(world);
    // 50000 already lies in the range of the second and last boat, so there is no next minimum to
    // make up for.
    MoneyManager& money = addMoneyManager(50000);
    seconds(2.0);
    // The event is still announced once, with an amount of 0. Listeners hear that the gate was
    // taken while the balance stays at 50000 instead of growing by the gate's 15000.
    EXPECT_EQ(paid, std::vector<float>{0.0f});
    EXPECT_FLOAT_EQ(money.CurrentMoney(), 50000.0f);
    Quirn::Common::QuirnOnTrigger::gateEnterEvent.remove(listener);
    (void)shooter;
}

} // namespace
