/*
 * Checks the money bar shown during a run and the model display of the level-up effect. The bar
 * tests use a table of three boats starting at 0, 1000 and 3000; a boat's range runs from its own
 * minimum to that of the next. They first tell the bar which boat is current, then how much money
 * there is, and step time before reading the slider and texts. The last test stands apart: it
 * shows a small parsed model twice and looks at what remains under the effect.
 */
#include "LevelEnd/Reward/LevelUpEffect.h"
#include "LevelEnd/Reward/PriceBar.h"
#include "engine/content/ErrorContext.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

class RunMoneyBar : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50.0;

    void SetUp() override {
        table = std::make_shared<BoatsScriptableObject>();
        for (int power = 0; power < 3; ++power) {
            BoatsScriptableObject::Boat boat;
            // The power doubles as the index into the table, and sail looks boats up by it, so
            // boats must be added in order of power.
            boat.power = power;
            boat.minMoney = power == 0 ? 0.0f : power == 1 ? 1000.0f : 3000.0f;
            table->boats.push_back(boat);
        }
        engine::World::ActivationBatch batch(world);
        engine::GameObject& holder = engine::GameObject::create("PriceBar");
        bar = &holder.addComponent<PriceBar>();
        bar->boats = table;
        bar->currentPrice = &text("Price", holder);
        bar->currentLevel = &text("Level", holder);
        bar->nextlLevel = &text("Next", holder);
        bar->slider = &holder.addComponent<engine::Slider>();
    }
    engine::Text& text(const char* name, engine::GameObject& parent) {
        engine::GameObject& object = engine::GameObject::create(name);
        object.transform().setParent(&parent.transform(), false);
        return object.addComponent<engine::Text>();
    }
    void seconds(double s) {
        // Adding 0.5 before the cast rounds to the nearest frame; plain truncation could lose one
        // when the division lands just below a whole number.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) world.frame(kFrame);
    }
    void sail(int power, float money) {
        // The boat comes first because it sets the range the money is measured against. With the
        // old range, 2000 would be judged against 0 to 1000 instead of 1000 to 3000.
        bar->UpdateBarAfterEvolution(table->boats[static_cast<std::size_t>(power)]);
        bar->UpdateBarAfterGate(money);
        seconds(0.3);
    }

    engine::World world;
    std::shared_ptr<BoatsScriptableObject> table;
    PriceBar* bar = nullptr;
};

TEST_F(RunMoneyBar, TheBarFillsOverTheCurrentBoatsMoneyRangeAndStopsAtTheLastBoat) {
    struct Step {
        int power;
        float money;
        float slider;
        const char *price, *level, *next;
    };
    for (const Step step : {Step{0, 500, 0.5f, "500$", "1", "2"},
                            // Half-way from 1000 to 3000: the bar is full just as the third boat arrives.
                            Step{1, 2000, 0.5f, "2K$", "2", "3"}, Step{1, 2999, 0.9995f, "3K$", "2", "3"},
                            // The last boat: the money still shows, the bar is full and names no tier past it.
                            Step{2, 5000, 1.0f, "5K$", "3", "MAX"}}) {
        // The steps run on the same bar one after another, so each also checks that nothing of the
        // previous boat's range or labels is left over.
        sail(step.power, step.money);
        // The expected value is (money - own minimum) / (next minimum - own minimum): for 2999 on
        // the second boat, 1999 / 2000 = 0.9995. The price text rounds the same amount to 3K.
        EXPECT_NEAR(bar->slider->value(), step.slider, 1e-3f) << step.money;
        EXPECT_EQ(bar->currentPrice->text, step.price);
        EXPECT_EQ(bar->currentLevel->text, step.level);
        EXPECT_EQ(bar->nextlLevel->text, step.next);
    }
}

TEST_F(RunMoneyBar, ARunThatStartsOnTheLastBoatShowsAFullBar) {
    // There is no earlier step here that could have left the slider full, so the last boat alone
    // must fill it.
    sail(2, 40000);
    EXPECT_EQ(bar->slider->value(), 1.0f) << "not an empty bar with nothing left to fill";
    EXPECT_EQ(bar->nextlLevel->text, "MAX");
}

TEST_F(RunMoneyBar, AtTheFinishStripTheBarDropsOutOfTheWay) {
    seconds(0.1);
    // Read after a short settling time, so the drop is measured from where the bar rests and not
    // from an assumed position.
    const float y = bar->transform().localPosition().y;
    bar->MoveBar();
    seconds(0.8);
    EXPECT_NEAR(bar->transform().localPosition().y, y - 200.0f, 1e-3f);
}

TEST(LevelUpEffectModel, ShowingAModelReplacesTheLastOneAndPutsItAllOnTheUiLayer) {
    engine::World world;
    engine::ErrorContext errors(engine::ReadMode::Strict, "level-up-model.json");
    // Neither the root's layer 8 nor the child's 0 is the wanted 5, and the child is inactive, so
    // both must be changed and a walk over active objects alone would miss the flag.
    const auto model = engine::Template::parse(
        R"({ "root": { "name": "Boat", "layer": 8, "children": [ { "name": "Flag", "active": false, "layer": 0 } ] } })",
        errors);
    ASSERT_TRUE(model) << errors.message();
    LevelUpEffect* effect = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        effect = &engine::GameObject::create("LevelUp").addComponent<LevelUpEffect>();
        effect->UILayer = 5;
    }
    effect->Show(model, {0, 90, 0});
    // Follows with no frame between, so the first model must be dropped even if it has never been
    // updated. The different angle tells which of the two remains.
    effect->Show(model, {0, 45, 0});
    // The frame comes before the count so that a removal finished during the frame is no longer
    // seen among the children.
    world.frame(1.0 / 50.0);
    ASSERT_EQ(effect->transform().children().size(), 1u) << "the first model is gone";
    engine::GameObject* shown = effect->Model();
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->transform().eulerAngles().y, 45.0f, 0.01f);
    EXPECT_EQ(shown->layer(), 5);
    EXPECT_EQ(shown->transform().children().front()->gameObject().layer(), 5) << "inactive parts too";
}

} // namespace
