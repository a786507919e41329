// The real tutorial level, headless: scripted drags and the autoplay bot through the touch feed.
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "Quirn/State/GameManager.h"
#include "Runner/Boat/InputManager.h"
#include "Runner/Boat/PlayerController.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/RunReport.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchFeed.h"
#include "engine/platform/RenderSetup.h"
#include "engine/storage/JsonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/FreshGameState.h"
#include "support/GameHolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kCourseHalfWidth = 5.0f;

// Stands for a gate or hazard: what they announce is what the report hears.
struct AnnouncingTrigger : Quirn::Common::QuirnOnTrigger {
    using QuirnOnTrigger::AnnounceGateMoney;
};

class TutorialRun : public ::testing::Test {
protected:
    void SetUp() override {
        gameState.begin("runner-e2e");
        engine::Input::setScreenSize(kWidth, kHeight);
        engine::Input::setTouches({});
        world = std::make_unique<engine::World>();
        engine::installRenderSystems(*world, nullptr);
        world->setSceneSource(std::make_shared<engine::ContentSceneSource>());
        placeGameState();
        ASSERT_TRUE(world->loadSceneNow("VoxelLoaderNewRunnerTutorial"));
        ASSERT_NE(PlayerController::Instance(), nullptr);
        ASSERT_NE(InputManager::Instance(), nullptr);
        startedListener = InputManager::gameStartedEvent.add([this] { ++started; });
    }
    void TearDown() override {
        InputManager::gameStartedEvent.remove(startedListener);
        world.reset();
        engine::Input::setTouches({});
        gameState.end();
    }

    // The game state as the boot scene leaves it for a new game: level 1, no coins yet.
    void placeGameState() { test_support::createGameManager(*world); }

    // One frame as the headless driver runs it; checks what must hold on every frame.
    void frame() {
        time += kFrame;
        if (script) script->apply(time, feed);
        if (bot) bot->drive(time, feed);
        feed.publishFrame();
        world->frame(kFrame);
        report.observeFrame(*world);
        const float x = boat().transform().position().x;
        ASSERT_LE(std::abs(x), kCourseHalfWidth + 1e-3f) << "at " << time << " s";
        largestStep = std::max(largestStep, std::abs(x - lastX));
        lastX = x;
    }
    void runUntil(double seconds) {
        while (time < seconds && !HasFatalFailure()) frame();
    }
    void useScript(const std::string& text) {
        std::string error;
        script = engine::InputScript::parse(text, &error);
        ASSERT_TRUE(script) << error;
    }

    PlayerController& boat() const { return *PlayerController::Instance(); }
    float boatX() const { return boat().transform().position().x; }

    test_support::FreshGameState gameState;
    std::unique_ptr<engine::World> world;
    engine::TouchFeed feed;
    std::optional<engine::InputScript> script;
    std::optional<AutoplayBot> bot;
    RunReport report;
    engine::ListenerId startedListener;
    int started = 0;
    double time = 0;
    float lastX = 0;
    float largestStep = 0;
};

TEST_F(TutorialRun, AScriptedDragStartsOnceSteersWithinTheCourseAndNeverJumps) {
    useScript("3.0 down 0 50% 45%\n"   // the first touch, after the prompt shows
              "3.5 move 0 62% 45%\n"   // steer right
              "4.0 move 0 95% 45%\n"   // far past the course edge
              "5.5 up 0\n"
              "6.0 down 0 10% 45%\n"   // re-placed far to the left
              "6.5 move 0 5% 45%\n"
              "7.5 up 0\n");
    runUntil(2.9);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(InputManager::Instance()->IsStarted());

    runUntil(3.4);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(boat().TargetPosition(), 0.0f); // the first touch starts the run only
    EXPECT_FLOAT_EQ(boatX(), 0.0f);
    const float zAtStart = boat().transform().position().z;

    runUntil(5.4);
    EXPECT_FLOAT_EQ(boat().TargetPosition(), kCourseHalfWidth); // clamped at the edge
    EXPECT_GT(boatX(), 4.5f);
    const float targetBeforeLift = boat().TargetPosition();

    runUntil(6.4); // the finger came down 480 px to the left: no jump
    EXPECT_FLOAT_EQ(boat().TargetPosition(), targetBeforeLift);
    runUntil(8.0);
    EXPECT_LT(boat().TargetPosition(), targetBeforeLift); // but dragging from there steers again
    EXPECT_EQ(started, 1);
    EXPECT_GT(boat().transform().position().z - zAtStart, 30.0f); // it kept sailing
    EXPECT_LT(largestStep, 1.5f); // steering moves at most 1.4 units a step
}

TEST_F(TutorialRun, ATouchThatStartsOnAButtonNeitherStartsNorSteers) {
    engine::Button* button = engine::findObjectOfType<engine::Button>();
    if (!button) {
        // The scene has no button yet: put one where a player could hit it.
        engine::World::ActivationBatch batch(*world);
        engine::GameObject& canvas = engine::GameObject::create("TestCanvas");
        canvas.addComponent<engine::Canvas>();
        engine::GameObject& object = engine::GameObject::create("TestButton");
        object.transform().setParent(&canvas.transform(), false);
        engine::ensureRectTransform(object).sizeDelta = {300, 200};
        object.addComponent<engine::Image>();
        button = &object.addComponent<engine::Button>();
    }
    runUntil(3.0);
    engine::UiSystem::current()->layout();
    glm::vec3 corners[4];
    engine::ensureRectTransform(button->gameObject()).worldCorners(corners);
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;

    feed.press(0, centre);
    runUntil(3.3);
    feed.move(0, centre + glm::vec2(4, 0)); // a finger wobbles a little while it taps
    runUntil(3.5);
    feed.release(0);
    runUntil(4.0);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(InputManager::Instance()->IsStarted());
    EXPECT_FLOAT_EQ(boat().TargetPosition(), 0.0f);
}

TEST_F(TutorialRun, TheAutoplayBotSailsTheCourseThroughTheTouchFeed) {
    bot.emplace(7);
    runUntil(27.5); // the level is left where the course ends, at z 285
    EXPECT_EQ(started, 1);
    ASSERT_EQ(report.levels().size(), 1u);
    const ReportLevel& level = report.levels().front();
    EXPECT_EQ(level.column("scene").asString(), "VoxelLoaderNewRunnerTutorial");
    EXPECT_GT(level.column("distance").asDouble(), 230.0); // about 25 s at 10 units a second
    EXPECT_LT(level.column("minX").asFloat(), -1.5f);      // it used both sides of the course
    EXPECT_GT(level.column("maxX").asFloat(), 1.5f);
    EXPECT_LT(largestStep, 1.5f); // steering moves at most 1.4 units a step

    const auto path = gameState.folder() / "report.json";
    report.write(path.string());
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto json = engine::JsonReader::parse(text.str(), &error);
    ASSERT_TRUE(json) << error;
    ASSERT_TRUE(json->isArray());
    ASSERT_EQ(json->size(), 1u);
    const engine::JsonValue& entry = json->asArray().front();
    EXPECT_EQ(entry.find("scene")->asString(), "VoxelLoaderNewRunnerTutorial");
    EXPECT_EQ(entry.find("level")->asInt(), 1);
    EXPECT_EQ(entry.find("outcome")->asString(), "running");
    // The model of the tier the run money reached.
    const std::string boat = entry.find("boat")->asString();
    EXPECT_TRUE(boat.ends_with("Model") && boat != "SpeedboatModel") << boat;
    EXPECT_GT(entry.find("distance")->asDouble(), 250.0);
}

TEST_F(TutorialRun, CoinsOnTheBoatsPathAreCreditedToTheBalance) {
    auto* game = Quirn::Common::GameManager::instance.get();
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(game->GetResource(0), 0.0f);
    useScript("3.0 down 0 50% 45%\n"); // start and hold in the middle lane, where the first coins float
    runUntil(12.0);
    EXPECT_GE(game->GetResource(0), 50.0f); // the first line: five coins of 10
    runUntil(13.0);
    report.finish();
    const ReportLevel& level = report.levels().front();
    EXPECT_FLOAT_EQ(level.column("coins").asFloat(), game->GetResource(0));
    EXPECT_FLOAT_EQ(level.column("coinsCredited").asFloat(), game->GetResource(0)) << "heard from the credits";
}

TEST_F(TutorialRun, TheReportTakesItsFiguresFromTheGamesEventsWhileItLives) {
    useScript("3.0 down 0 50% 45%\n");
    runUntil(4.0);
    AnnouncingTrigger::AnnounceGateMoney(-2000.0f);
    AnnouncingTrigger::AnnounceGateMoney(500.0f);
    const auto& level = report.levels().front();
    const engine::JsonValue* gateMoney = level.figures().find("gateMoney");
    ASSERT_NE(gateMoney, nullptr);
    EXPECT_EQ(*gateMoney, engine::JsonValue(engine::JsonValue::Array{-2000.0f, 500.0f}));
    ASSERT_NE(level.figures().find("runStartedAt"), nullptr) << "the first touch started the run";
    EXPECT_NEAR(level.figures().find("runStartedAt")->asDouble(), 3.0, 0.1);

    const std::size_t listening = Quirn::Common::QuirnOnTrigger::gateEnterEvent.listenerCount();
    {
        RunReport another;
        EXPECT_EQ(Quirn::Common::QuirnOnTrigger::gateEnterEvent.listenerCount(), listening + 1);
    }
    EXPECT_EQ(Quirn::Common::QuirnOnTrigger::gateEnterEvent.listenerCount(), listening) << "a report stops listening";
}

} // namespace
