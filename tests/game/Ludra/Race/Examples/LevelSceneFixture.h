#pragma once
// A level scene of the shipped content (the level flow with its DemoRace and coins) on a private data
// folder, a pinned UTC clock and the local publishing SDK, with a game state that holds money.
#include "Ludra/Race/Examples/DemoRace.h"
#include "support/GameHolder.h"
#include "Ludra/Race/LudraSDK.h"

#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/Resource.h"

#include "game/Ludra/LudraTestSupport.h"

#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonReader.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace LudraTest {

class LevelSceneFixture : public LudraFixture {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        LudraFixture::SetUp();
        Quirn::Common::GameManager::instance.reset();
        engine::LocalPublishingOptions publishing;
        publishing.adSeconds = 0;
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(publishing));
        world = std::make_unique<engine::World>();
        world->setSceneSource(std::make_shared<engine::ContentSceneSource>());
        test_support::createGameManager(*world);
    }

    void TearDown() override {
        world.reset();
        engine::PublishingSdk::uninstall();
        LudraFixture::TearDown();
    }

    static Quirn::Common::GameManager& game() { return *Quirn::Common::GameManager::Instance(); }
    static Ludra::Core::RaceSDK& race() { return Ludra::Core::LudraSDK::Api().Race; }

    // The level scene at this level and variant, with its first frame run.
    void loadLevel(int playCounter, int variant = 1) {
        game().playCounter = playCounter;
        game().ABVariant = variant;
        ASSERT_TRUE(world->loadSceneNow("test/LevelFlowOnly"));
        world->frame(kFrame);
    }

    void runSeconds(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            world->frame(kFrame);
        }
    }

    // The "name" of every design event in analytics.jsonl, in order.
    static std::vector<std::string> designEvents() {
        std::vector<std::string> names;
        std::ifstream in(engine::DataFolder::path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto parsed = engine::JsonReader::parse(line);
            EXPECT_TRUE(parsed && parsed->isObject()) << line;
            if (parsed && parsed->find("event") && parsed->find("event")->asString() == "design") {
                names.push_back(parsed->find("name")->asString());
            }
        }
        return names;
    }

    std::unique_ptr<engine::World> world;
};

} // namespace LudraTest
