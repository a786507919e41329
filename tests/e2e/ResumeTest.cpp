// A game resumed from its player file: whichever level scene the file names, the level that opens
// has the course the level mapper chose for its level number.
#include "LevelEnd/Setup/LevelInitiate.h"
#include "Quirn/Save/SaveFileWriter.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

using Quirn::Common::GameManager;
using Quirn::Common::SaveLoadSystem;

// Checks that the course placed on resuming depends on the saved level number and not on the saved
// scene name. Each check writes a player file, boots the whole game headless from it and reads
// back the name of the course that was placed. The data folder and the publishing SDK last for one
// test, while the game manager, world and driver are new for every boot, so a test can boot
// several times and compare the names.
class Resume : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder;
        // clearing it first drops what an earlier process with the same id left behind.
        folder_ = std::filesystem::temp_directory_path() / ("wakefire-resume-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::DataFolder::set(folder_);
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>());
    }
    void TearDown() override {
        GameManager::instance.reset();
        engine::PublishingSdk::uninstall();
        std::filesystem::remove_all(folder_);
    }

    // Boots a game whose player file names `savedScene` at level `level`; the name of the course the
    // level scene places, or empty when it places none.
    std::string resumedCourse(const std::string& savedScene, int level) {
        // The manager is static and would carry the previous boot's level into this one. Both this
        // reset and the file write must come before Boot is loaded.
        GameManager::instance.reset();
        engine::FileSystem::replaceAtomically(
            SaveLoadSystem::PlayerPath(),
            Quirn::Common::SaveFileWriter::writePlayer(Quirn::Common::PlayerData(savedScene, 500.0f, level, 1, 1, 0)));
        engine::LogCapture capture;
        engine::World world;
        world.setSceneSource(std::make_shared<engine::ContentSceneSource>());
        engine::HeadlessDriver driver(engine::DriverOptions{});
        driver.installSystems(world);
        EXPECT_TRUE(world.loadSceneNow("Boot"));
        LevelInitiate* initiate = nullptr;
        // Stops as soon as a level is placed, or after 1800 frames, in which case the result is an
        // empty name.
        for (int frame = 0; frame < 60 * 30 && !(initiate && initiate->Level()); ++frame) {
            driver.beginFrame();
            world.frame(driver.deltaSeconds());
            // Looked up again after every frame and null outside the level scene, so the loop
            // never tests a pointer kept from a scene that has since been left.
            initiate = world.activeSceneName() == "VoxelLoader" ? engine::findObjectOfType<LevelInitiate>() : nullptr;
        }
        EXPECT_FALSE(capture.contains(engine::LogLevel::Error, "no course")) << savedScene << ", level " << level;
        EXPECT_EQ(GameManager::Instance()->playCounter, level) << "resuming plays the saved level, not the next";
        return initiate && initiate->Level() ? initiate->Level()->name() : std::string();
    }

    std::filesystem::path folder_;
};

TEST_F(Resume, ASaveNamingTheLevelSceneOpensItWithTheCourseOfItsLevelNumber) {
    for (const int level : {2, 5}) {
        const std::string course = resumedCourse("VoxelLoader", level);
        // Needed before the comparison: two boots that both placed nothing would return equal
        // empty names and pass.
        EXPECT_FALSE(course.empty()) << "level " << level;
        EXPECT_EQ(course, resumedCourse("TransitionSceneCube", level)) << "level " << level;
    }
    EXPECT_FALSE(resumedCourse("VoxelLoader", 12).empty()) << "a level past the list draws a course";
}

} // namespace
