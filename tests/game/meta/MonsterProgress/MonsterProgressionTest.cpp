// The line of monsters after a switch: who has fallen, who is still black, who is revealed, and that it
// shows once per switch.
#include "support/FreshGameState.h"
#include "support/GameHolder.h"

#include "engine/content/ErrorContext.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "meta/MonsterProgress/MonsterProgression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Strict mode turns a mistake in a test's JSON into a failure that carries the parser's message.
// The check is EXPECT because ASSERT cannot be used in a function that returns a value, so a
// failed parse still returns its empty pointer.
std::shared_ptr<engine::Template> parse(const std::string& text) {
    engine::ErrorContext errors(engine::ReadMode::Strict, "test template");
    auto made = engine::Template::parse(text, errors);
    EXPECT_TRUE(made) << errors.message();
    return made;
}

// open() builds the manager and the screen and performs the switch, seconds() plays the animation,
// and rows() reads what the line shows at that moment. The cases check rows at chosen times, so
// they depend on the lengths of the scroll and of the bar's movement.
class MonsterLine : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50.0;

    void SetUp() override { state.begin("monster-line"); }
    void TearDown() override { state.end(); }

    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) world.frame(kFrame);
    }

    // The screen over three monsters, after the switch to `reached`.
    MonsterProgression& open(int reached, bool switched = true) {
        engine::World::ActivationBatch batch(world);
        Quirn::Common::GameManager& game = test_support::createGameManager(world);
        game.monsterCount = 3;
        // NextMonster moves on from this index. To arrive at 1 the game starts at 0, and to arrive
        // at 0 it starts at 2, the last of three, so that the step wraps round. Without the switch
        // the index stays where it is put here.
        game.monsterIndex = reached == 0 ? 2 : reached - 1;
        if (switched) game.NextMonster();
        engine::GameObject& root = engine::GameObject::create("Progression");
        auto& screen = root.addComponent<MonsterProgression>();
        engine::GameObject& main = engine::GameObject::create("Main");
        main.transform().setParent(&root.transform(), false);
        // The container starts hidden, so the screen has to open it itself, and a level without a
        // switch can be recognised by its staying hidden.
        main.setActive(false);
        engine::GameObject& list = engine::GameObject::create("List");
        list.transform().setParent(&main.transform(), false);
        screen.mainContainer = &main;
        screen.container = &list.transform();
        screen.layout = &list.transform();
        engine::GameObject& bar = engine::GameObject::create("Bar");
        bar.transform().setParent(&main.transform(), false);
        screen.slider = &bar.addComponent<engine::Slider>();
        screen.count = parse(R"({"root": {"name": "Row", "children": [{"name": "N", "components": [{"type": "Text"}]}]}})");
        screen.monsterBase = parse(R"({"root": {"name": "Base"}})");
        screen.monsterName = parse(R"({"root": {"name": "Name", "components": [{"type": "Text"}]}})");
        // rows() relies on this shape: exactly one Animator for each monster, on its root, with
        // the renderer on a child below it.
        const auto monster = parse(R"({"root": {"name": "Monster", "components": [{"type": "Animator"}],
            "children": [{"name": "Model", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"}]}]}})");
        // The three monsters share one template, so only their names, colours and death flags tell
        // the rows apart.
        screen.monsters = {monster, monster, monster};
        screen.monsterNames = {"Crab", "Squid", "Golem"};
        return screen;
    }

    struct Row {
        std::string name;
        bool fallen;
        engine::Color color;
    };
    // Finds the monsters through their Animators, one to a row. The cases index the result as
    // first, second and third monster, so they rely on the search returning the rows in that
    // order.
    std::vector<Row> rows() {
        std::vector<Row> seen;
        for (engine::Animator* animator : engine::findObjectsOfType<engine::Animator>()) {
            // The monster hangs two levels below the object that also holds its name label, so a
            // change of nesting in the screen must be followed here.
            engine::Transform* row = animator->transform().parent()->parent();
            seen.push_back({row->find("Name")->gameObject().getComponent<engine::Text>()->text, animator->getBool("death"),
                            animator->gameObject().getComponentInChildren<engine::MeshRenderer>()->material().color});
        }
        return seen;
    }

    test_support::FreshGameState state;
    engine::World world;
};

TEST_F(MonsterLine, AfterTheFirstMonsterFallsItFallsTheRestAreBlackAndTheSecondIsRevealed) {
    MonsterProgression& screen = open(1);
    // One second in, the line is up but the scroll and the reveal are still to come, so the
    // monster just reached is as black and nameless as the last.
    seconds(1.0);
    ASSERT_TRUE(screen.Showing());
    std::vector<Row> before = rows();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_TRUE(before[0].fallen);
    EXPECT_EQ(before[0].name, "Crab");
    for (int i : {1, 2}) {
        EXPECT_FALSE(before[i].fallen);
        EXPECT_EQ(before[i].name, "????");
        EXPECT_EQ(before[i].color, (engine::Color{0, 0, 0, 1}));
    }
    EXPECT_NEAR(screen.slider->value(), 0.0f, 1e-6f);
    seconds(3.5); // the scroll, then the bar's two seconds
    const std::vector<Row> after = rows();
    EXPECT_EQ(after[1].name, "Squid");
    EXPECT_EQ(after[1].color, engine::Color::white());
    EXPECT_EQ(after[2].name, "????");
    // The bar gains 0.072 for each monster, so arriving at index 1 takes it from 0 to 0.072.
    EXPECT_NEAR(screen.slider->value(), 0.072f, 1e-4f);
    // By 8.5 s in all the screen has removed itself, so the reference to it must not be used from
    // here on.
    seconds(4.0);
    EXPECT_TRUE(engine::findObjectsOfType<MonsterProgression>().empty());
}

TEST_F(MonsterLine, AfterTheLastMonsterTheLineWrapsToTheFirstWithTheBarAtItsMinimum) {
    MonsterProgression& screen = open(0);
    // Five seconds are enough for the reveal and still short of the screen's removal, as the three
    // rows found below show.
    seconds(5.0);
    const std::vector<Row> seen = rows();
    ASSERT_EQ(seen.size(), 3u);
    // The line starts afresh after the wrap, so no monster is marked as fallen, not even the one
    // just beaten.
    for (const Row& row : seen) EXPECT_FALSE(row.fallen);
    EXPECT_EQ(seen[0].name, "Crab");
    EXPECT_EQ(seen[0].color, engine::Color::white());
    EXPECT_NEAR(screen.slider->value(), 0.0f, 1e-6f);
}

TEST_F(MonsterLine, ALevelWithoutASwitchShowsNothing) {
    MonsterProgression& screen = open(1, false);
    seconds(1.0);
    EXPECT_FALSE(screen.Showing());
    EXPECT_FALSE(screen.mainContainer->activeSelf());
}

// At 0.072 a monster, 3 gives 0.216. The other two inputs would give -0.072 and 1.44 and are held
// at the ends, 0 and 1.
TEST(MonsterLineBar, StaysWithinItsRangeHoweverLongTheList) {
    EXPECT_FLOAT_EQ(MonsterProgression::BarValue(-1), 0.0f);
    EXPECT_NEAR(MonsterProgression::BarValue(3), 0.216f, 1e-6f);
    EXPECT_FLOAT_EQ(MonsterProgression::BarValue(20), 1.0f);
}

} // namespace
