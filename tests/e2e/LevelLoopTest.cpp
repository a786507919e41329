// The whole loop a player sees: boot, the tutorial course, its fight, the transition, level 2.
#include "Quirn/State/GameManager.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "app/autoplay/AutoplayBot.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/World.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Drives real frames from boot with the bot as the only source of touches, until the second
// level's scene is active, then checks progress, coins, the save and the error log.
TEST(LevelLoop, TheAutoplayBotFinishesTheTutorialAndSailsOnIntoLevelTwo) {
    // The process id keeps test processes running side by side out of each other's saves.
    const auto folder = std::filesystem::temp_directory_path() / ("wakefire-loop-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    engine::DataFolder::set(folder);
    // The manager is static, so one left by an earlier test would carry its progress into this
    // run.
    Quirn::Common::GameManager::instance.reset();
    engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>());
    {
        engine::LogCapture capture;
        engine::World world;
        world.setSceneSource(std::make_shared<engine::ContentSceneSource>());
        engine::HeadlessDriver driver(engine::DriverOptions{});
        driver.installSystems(world);
        AutoplayBot bot(3);
        driver.setTouchSource([&bot](double time, engine::TouchFeed& feed) { bot.drive(time, feed); });
        ASSERT_TRUE(world.loadSceneNow("Boot"));
        // The cap is 14400 frames, four minutes at 60 a second; a stuck bot ends the loop there
        // and fails the scene check below.
        for (int frame = 0; frame < 60 * 240 && world.activeSceneName() != "VoxelLoader"; ++frame) {
            driver.beginFrame();
            world.frame(driver.deltaSeconds());
        }
        EXPECT_EQ(world.activeSceneName(), "VoxelLoader");
        EXPECT_EQ(Quirn::Common::GameManager::Instance()->playCounter, 2);
        EXPECT_GT(Quirn::Common::GameManager::Instance()->GetResource(0), 0.0f) << "coins were collected";
        // The save names the transition scene, not the level scene now active.
        EXPECT_EQ(Quirn::Common::SaveLoadSystem::LoadPlayer()->level, "TransitionSceneCube");
        EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
    }
    // The world and driver are already destroyed by the end of the block, so the service and
    // folder go only after them.
    engine::PublishingSdk::uninstall();
    std::filesystem::remove_all(folder);
}

} // namespace
