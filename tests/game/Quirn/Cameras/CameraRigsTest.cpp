/*
 * Checks the camera controller's field of view over stepped frames, the slider's height curve, the
 * drawing and parsing of names, and the numbering of photos on disk. The field of view test uses
 * the fixture's world; the slider and name tests call static functions, and the photo test makes a
 * world and a data folder of its own.
 */
#include "Quirn/Cameras/CameraRig.h"
#include "Quirn/Cameras/FollowCam.h"
#include "Quirn/Cameras/NameGenerator.h"
#include "Quirn/Cameras/PhotoCamera.h"
#include "Quirn/Cameras/QuirnCameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace {

using namespace Quirn::Common;

class CameraRigs : public ::testing::Test {
protected:
    void SetUp() override { engine::TweenSystem::of(world); }
    // Rounds to the nearest whole number of 0.02 s frames, so a division that lands just under 25
    // does not lose one.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / 0.02 + 0.5); ++i) world.frame(0.02);
    }
    engine::World world;
};

TEST_F(CameraRigs, IncreasingTheDefaultFovTwiceRaisesWhatDefaultFovReturnsTo) {
    QuirnCameraController* controller = nullptr;
    CameraRig* rig = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& holder = engine::GameObject::create("Controller");
        controller = &holder.addComponent<QuirnCameraController>();
        engine::GameObject& virtualCamera = engine::GameObject::create("Rig");
        // Parenting is the one link made between rig and controller.
        virtualCamera.transform().setParent(&holder.transform());
        rig = &virtualCamera.addComponent<CameraRig>();
        rig->fieldOfView = 50.0f;
    }
    world.frame(0.02);
    controller->IncreaseDefaultFov(5, 0.2f);
    // Called while the first change is still running, so it must build on the new default and not
    // on the angle reached so far: 50 + 5 + 5 = 60.
    controller->IncreaseDefaultFov(5, 0.2f);
    seconds(0.5);
    EXPECT_NEAR(rig->fieldOfView, 60.0f, 1e-3f);
    controller->ChangeFov(30, 0.2f);
    seconds(0.5);
    controller->DefaultFov(0.2f);
    seconds(0.5);
    EXPECT_NEAR(rig->fieldOfView, 60.0f, 1e-3f);
}

TEST(FollowCamSlider, GivesTheHeightBetweenItsEnds) {
    // Straight between the ends: half way is 2.5 - 67.5 / 2 = -31.25. Values outside 0 to 1 give
    // the nearer end.
    const struct {
        float value, height;
    } cases[] = {{0, 2.5f}, {1, -65.0f}, {0.5f, -31.25f}, {-1, 2.5f}, {3, -65.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(FollowCam::HeightForSlider(c.value), c.height) << c.value;
}

TEST(RandomNames, AskingForTheWholeListGivesEveryNameOnceAndOneMoreIsRefused) {
    const auto& names = NameGenerator::CurrentNamesList().names;
    ASSERT_GE(names.size(), 10u);
    const std::vector<std::string> drawn = NameGenerator::GetRandomNames(static_cast<int>(names.size()));
    // Equal sets show that no name is missing or made up; the equal count below shows that none
    // was drawn in excess.
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()), std::set<std::string>(names.begin(), names.end()));
    EXPECT_EQ(drawn.size(), names.size());
    EXPECT_THROW(NameGenerator::GetRandomNames(static_cast<int>(names.size()) + 1), NameGenerator::NotEnoughNames);
    EXPECT_NE(std::find(names.begin(), names.end(), NameGenerator::GetRandomName()), names.end());
}

TEST(RandomNames, AListThatIsNotOneReadsEmptyAndSaysWhy) {
    engine::LogCapture capture;
    EXPECT_TRUE(NameGenerator::Parse(R"({"name": ["a"]})").names.empty());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "\"names\" array"));
    // An entry that is not a string is skipped and its neighbours are kept in order.
    EXPECT_EQ(NameGenerator::Parse(R"({"names": ["a", 3, "b"]})").names, (std::vector<std::string>{"a", "b"}));
}

// With no screen (these tests draw nothing) no picture is written, and nothing already there is touched.
TEST(Photos, NumberingGoesOnPastTheHighestPhotoAndNeverReplacesOne) {
    // The process id keeps test processes running side by side out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("photos-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    engine::DataFolder::set(folder);
    std::filesystem::create_directories(PhotoCamera::Folder());
    for (const char* name : {"3.png", "7.png", "notes.txt"}) std::ofstream(PhotoCamera::Folder() / name) << "mine";
    engine::World world;
    PhotoCamera* camera = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        camera = &engine::GameObject::create("Photo").addComponent<PhotoCamera>();
        // A format with a path in it is not used as given; png takes its place, with a warning.
        camera->fileFormat = "../png";
    }
    engine::LogCapture capture;
    EXPECT_EQ(camera->Capture(), "");
    // One past the highest number, 7. The gap from 4 to 6 is not filled and the text file does not
    // count.
    EXPECT_EQ(camera->FileIndex(), 8);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "written as png"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Info, "no picture for 8.png"));
    std::ifstream kept(PhotoCamera::Folder() / "7.png");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "mine");
    EXPECT_FALSE(std::filesystem::exists(folder / "8.png"));
    // The data folder setting is static, so it is put back before the folder is deleted.
    engine::DataFolder::set({});
    std::filesystem::remove_all(folder);
}

} // namespace
