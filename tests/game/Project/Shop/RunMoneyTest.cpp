/*
 * Follows the money of a run from gate announcements through MoneyManager to what the player reads
 * on the PriceTag, and ends with the FireChangeDisplay, which reports changes of fire. The fixture
 * listens to the static moneyEvent for the whole test and records each amount in broadcast, so
 * tests can compare the full sequence and not just the final sum. Gates are not built here: a test
 * announces their money directly through QuirnOnTrigger.
 */
#include "../CourseFixture.h"

#include "Project/Shooting/FireChangeDisplay.h"
#include "Project/Shop/PriceTag.h"
#include "Project/Tweens/Tweener.h"
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "Runner/Boat/InputManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <vector>

namespace {

using Quirn::Common::QuirnOnTrigger;

// What a gate does when the boat takes it: announce its money.
struct AGate : QuirnOnTrigger {
    using QuirnOnTrigger::AnnounceGateMoney;
};

class RunMoney : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        // Subscribed before a test adds its MoneyManager, so the amount announced at the start of
        // the run is recorded too.
        listener = MoneyManager::moneyEvent.add([this](float money) { broadcast.push_back(money); });
    }
    void TearDown() override {
        // The static event outlives this fixture and the listener captures it, so a listener left
        // behind would write into a destroyed object.
        MoneyManager::moneyEvent.remove(listener);
        CourseFixture::TearDown();
    }

    Tweener& floatingText(engine::GameObject& parent, const char* name) {
        engine::GameObject& object = engine::GameObject::create(name);
        object.transform().setParent(&parent.transform(), false);
        auto& text = object.addComponent<engine::TextMesh3D>();
        // Starts fully transparent, so an alpha above zero later proves that the tweener has begun
        // to fade the text in.
        text.color.a = 0;
        auto& tweener = object.addComponent<Tweener>();
        tweener.text = text;
        return tweener;
    }

    PriceTag& addTag(bool withRegrets) {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& object = engine::GameObject::create("PriceTag");
        auto& tag = object.addComponent<PriceTag>();
        engine::GameObject& label = engine::GameObject::create("Money");
        label.transform().setParent(&object.transform(), false);
        tag.text = &label.addComponent<engine::TextMesh3D>();
        tag.positiveFeedback = {&floatingText(object, "Nice")};
        // Without regrets negativeFeedback stays empty while both money texts are still wired,
        // which is the setup for a loss that has no words to show.
        if (withRegrets) tag.negativeFeedback = {&floatingText(object, "Ouch")};
        tag.positiveMoneyText = &floatingText(object, "Plus");
        tag.negativeMoneyText = &floatingText(object, "Minus");
        return tag;
    }

    std::vector<float> broadcast;
    engine::ListenerId listener;
};

TEST_F(RunMoney, TheRunStartsAtTheStoredStartMoneyOr24000) {
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject::create("RunMoney").addComponent<MoneyManager>();
    }
    frames(1);
    EXPECT_EQ(broadcast, std::vector<float>{24000.0f});
    broadcast.clear();
    // A second World stands for the next run. The recorder is emptied first, so exactly one
    // announcement, the stored amount, must come from it.
    engine::World next;
    MoneyManager& stored = addMoneyManager(34000);
    next.frame(kFrame);
    EXPECT_FLOAT_EQ(stored.CurrentMoney(), 34000.0f);
    EXPECT_EQ(broadcast, std::vector<float>{34000.0f});
}

TEST_F(RunMoney, GatesChangeItAndItNeverGoesBelowZero) {
    MoneyManager& money = addMoneyManager(200);
    frames(1);
    AGate::AnnounceGateMoney(1000);
    AGate::AnnounceGateMoney(-300);
    EXPECT_FLOAT_EQ(money.CurrentMoney(), 900.0f);
    // 900 - 5000 would be -4100. The sum stops at 0, and listeners are told 0 as well, not the raw
    // result.
    AGate::AnnounceGateMoney(-5000);
    EXPECT_FLOAT_EQ(money.CurrentMoney(), 0.0f);
    EXPECT_EQ(broadcast, (std::vector<float>{200, 1200, 900, 0}));
}

TEST_F(RunMoney, TheTagShowsTheMoneyAndWhatEachGateDid) {
    PriceTag& tag = addTag(true);
    addMoneyManager(24000);
    frames(1);
    EXPECT_EQ(tag.text->text, "24K$");
    AGate::AnnounceGateMoney(2000);
    // Ten frames are 0.2 s: enough for the fade to have begun and for the label to show the new
    // sum.
    frames(10);
    EXPECT_EQ(tag.positiveMoneyText->text->text, "+2K$");
    EXPECT_GT(tag.positiveFeedback.front()->text->alpha(), 0.0f); // "Nice!" fading in
    EXPECT_EQ(tag.text->text, "26K$");
    AGate::AnnounceGateMoney(-3000);
    frames(10);
    EXPECT_EQ(tag.negativeMoneyText->text->text, "-3K$");
}

TEST_F(RunMoney, ATagWithoutWordsOfRegretStillShowsALoss) {
    PriceTag& tag = addTag(false);
    frames(1);
    // No MoneyManager exists in this test, so the tag has to react to the gate announcement
    // itself. Zero is handled as a loss: it lands in the negative text, as "0$" without a sign.
    for (const float loss : {-2000.0f, 0.0f}) {
        // A new capture for each amount ties a logged error to the loss that caused it.
        engine::LogCapture capture;
        AGate::AnnounceGateMoney(loss);
        frames(5);
        EXPECT_EQ(capture.count(engine::LogLevel::Error), 0) << loss;
    }
    EXPECT_EQ(tag.negativeMoneyText->text->text, "0$");
}

TEST_F(RunMoney, FireChangesShowOnScreenOnlyOnceTheRunIsOn) {
    RunnerShooter& shooter = addBoat();
    FireChangeDisplay* display = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& panel = engine::GameObject::create("FireChange");
        display = &panel.addComponent<FireChangeDisplay>();
        display->group = &panel.addComponent<engine::CanvasGroup>();
        engine::GameObject& title = engine::GameObject::create("Title");
        title.transform().setParent(&panel.transform(), false);
        display->title = &title.addComponent<engine::Text>();
        engine::GameObject& detail = engine::GameObject::create("Detail");
        detail.transform().setParent(&panel.transform(), false);
        display->detail = &detail.addComponent<engine::Text>();
        auto& input = engine::GameObject::create("Input").addComponent<InputManager>();
        engine::GameObject& prompt = engine::GameObject::create("Prompt");
        prompt.transform().setParent(&engine::GameObject::create("Start").transform());
        // The input manager gets a start prompt because StartGame is called on it further down.
        input.start = prompt;
    }
    frames(1);
    shooter.IncreaseProjectileLifeTime(50); // the shop, before the run
    frames(5);
    EXPECT_FALSE(display->Showing());
    InputManager::Instance()->StartGame();
    // Set after the run starts and before the rate change, so the text has known ends: 0.40 - 5 *
    // 0.01 = 0.35.
    shooter.shootCooldown = 0.4f;
    shooter.IncreaseProjectileRate(0.01f);
    frames(10);
    EXPECT_TRUE(display->Showing());
    // The arrow points up although the interval shrinks, since a shorter interval is a higher
    // rate.
    EXPECT_EQ(display->title->text, "FIRE RATE \u2191");
    EXPECT_EQ(display->detail->text, "0.40s \u2192 0.35s");
    // About 2.7 s after the change the panel must have hidden itself again, with no further call.
    seconds(2.5);
    EXPECT_FALSE(display->Showing());
}

} // namespace
