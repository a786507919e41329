/*
 * Runs a price bar against a table of three boats, raising the player's money step by step and
 * reading the labels and the slider after half a second of play. The fixture builds the boat
 * table, the evolution manager and the bar before a test adds the money manager. The last test
 * calls the progress formula directly, with no world at all.
 */
#include "../../Project/CourseFixture.h"

#include "Project/Evolution/EvolutionManager.h"
#include "meta/Menus/PriceBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace {

using BarBoat = BoatsScriptableObject::Boat;

// Strict reading reports a broken template. The model is a bare root with an "Engine" child, as
// these tests look at money and levels, not at the boat's shape.
BarBoat barTier(int power, float minMoney, float maxMoney) {
    engine::ErrorContext errors(engine::ReadMode::Strict, "test boat model");
    BarBoat boat;
    boat.power = power;
    boat.minMoney = minMoney;
    boat.maxMoney = maxMoney;
    boat.boat = engine::Template::parse(R"({"root": {"name": "Model", "children": [{"name": "Engine"}]}})", errors);
    return boat;
}

class PriceBarTest : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        addBoat();
        auto table = std::make_shared<BoatsScriptableObject>();
        // Each range ends a cent below the next boat's minimum, so 40000 belongs to the second
        // boat and 80000 to the third. The last maximum is far above any amount used here.
        table->boats = {barTier(0, 0, 39999.99f), barTier(1, 40000, 79999.99f), barTier(2, 80000, 1e12f)};
        engine::World::ActivationBatch batch(world);
        auto& evolution = engine::GameObject::create("EvolutionManager").addComponent<EvolutionManager>();
        // Both fields share one table, so the tiers are the same whichever of them is read.
        evolution.boats = evolution.boatsVariant = table;
        engine::GameObject& holder = engine::GameObject::create("PriceBar");
        bar = &holder.addComponent<PriceBar>();
        bar->slider = holder.addComponent<engine::Slider>();
        bar->currentPrice = &text(holder, "Money");
        bar->currentLevel = &text(holder, "Current");
        bar->nextlLevel = &text(holder, "Next");
    }

    // Passing false to setParent asks it not to preserve the world pose. The reference returned
    // belongs to the new object's component, which lives in the world.
    static engine::Text& text(engine::GameObject& parent, const char* name) {
        engine::GameObject& object = engine::GameObject::create(name);
        object.transform().setParent(&parent.transform(), false);
        return object.addComponent<engine::Text>();
    }

    // Joins the three labels so that one comparison covers them; "24K$ 1>2" is the money, the
    // current level and the next.
    std::string shown() const {
        return bar->currentPrice->text + " " + bar->currentLevel->text + ">" + bar->nextlLevel->text;
    }

    PriceBar* bar = nullptr;
};

TEST_F(PriceBarTest, FillsFromTheCurrentBoatsMoneyToTheNextAndStaysAtTheLastBoat) {
    MoneyManager& money = addMoneyManager(24000);
    seconds(0.5);
    EXPECT_EQ(shown(), "24K$ 1>2");
    // The first boat starts at 0 and the second at 40000, so 24000 / 40000 = 0.6. Levels are shown
    // from 1, so the boat of power 0 reads as 1.
    EXPECT_NEAR(bar->slider->value(), 0.6f, 1e-3f);

    money.AddMoney(50000); // 74000: the second boat, 34000 of its 40000 on the way to the third
    seconds(0.5);
    EXPECT_EQ(shown(), "74K$ 2>3");
    EXPECT_NEAR(bar->slider->value(), 0.85f, 1e-3f);

    money.AddMoney(26000); // 100000: the last boat
    seconds(0.5);
    EXPECT_EQ(shown(), "100K$ 3>\u2605");
    // With no next boat there is no span to fill. The test therefore compares the slider with its
    // own earlier reading instead of a fixed number, and only the money label may change.
    const float stays = bar->slider->value();
    money.AddMoney(400000);
    seconds(0.5);
    EXPECT_EQ(bar->currentPrice->text, "500K$");
    EXPECT_FLOAT_EQ(bar->slider->value(), stays);
}

TEST(PriceBarProgress, IsFullJustBeforeTheNextBoatAndNeverOutsideTheBar) {
    // Only the two minimums are set, because the fraction runs from one boat's minMoney to the
    // next one's.
    const BarBoat current = [] { BarBoat b; b.minMoney = 40000; return b; }();
    const BarBoat next = [] { BarBoat b; b.minMoney = 80000; return b; }();
    struct Case {
        float money;
        float expected;
    };
    // Over a span of 40000, 60000 gives 20000 / 40000 = 0.5 and 79999 gives 0.999975, which is 1
    // within the tolerance. 10000 would give -0.75 and 90000 would give 1.25, so these two check
    // the clamping at both ends.
    for (const Case& c : {Case{40000, 0.0f}, Case{60000, 0.5f}, Case{79999, 1.0f}, Case{10000, 0.0f}, Case{90000, 1.0f}})
        EXPECT_NEAR(PriceBar::Progress(c.money, current, next), c.expected, 1e-4f) << c.money;
}

} // namespace
