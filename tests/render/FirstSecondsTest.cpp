// What a player sees from the start: a title card while the game boots, never a black frame on the
// way into a level or between levels, and an iris whose edge is sharp at any resolution.
#include "RenderFixture.h"

#include "Quirn/Flow/LevelManager.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/storage/DataFolder.h"

#include <unistd.h>

#include <filesystem>

namespace {

using engine::testing::meanBrightness;
using engine::testing::RenderTest;

constexpr std::uint8_t kCurtain[3] = {0x0a, 0x0f, 0x1c}; // the boot card's and the iris's colour
constexpr std::uint8_t kTitle[3] = {0xff, 0xd2, 0x3f};

int distance(const std::uint8_t* p, const std::uint8_t reference[3]) {
    return std::abs(p[0] - reference[0]) + std::abs(p[1] - reference[1]) + std::abs(p[2] - reference[2]);
}

class FirstSeconds : public RenderTest {
protected:
    void setUpScene() override {
        folder_ = std::filesystem::temp_directory_path() / ("wakefire-first-seconds-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        engine::DataFolder::set(folder_);
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>());
        world().setSceneSource(std::make_shared<engine::ContentSceneSource>());
    }
    void TearDown() override {
        RenderTest::TearDown();
        engine::PublishingSdk::uninstall();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    // Runs frames until `scene` has been active for `extraFrames`, failing on any black frame.
    void playUntil(const std::string& scene, int extraFrames, int limit = 900) {
        int after = -1;
        for (int i = 0; i < limit && after < extraFrames; ++i) {
            const engine::Bitmap image = frame();
            ASSERT_GT(meanBrightness(image, 0, 0, image.width, image.height), 6.0f)
                << "a black frame in '" << world().activeSceneName() << "' at frame " << i;
            if (world().activeSceneName() == scene) ++after;
        }
        ASSERT_EQ(world().activeSceneName(), scene);
    }

    std::filesystem::path folder_;
};

TEST_F(FirstSeconds, TheBootShowsATitleCard) {
    ASSERT_TRUE(world().loadSceneNow("Boot"));
    const engine::Bitmap image = frame();
    int title = 0, curtain = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            title += distance(image.at(x, y), kTitle) < 60 ? 1 : 0;
            curtain += distance(image.at(x, y), kCurtain) < 12 ? 1 : 0;
        }
    EXPECT_GT(title, 300) << "the game's name in gold";
    EXPECT_GT(curtain, image.width * image.height / 2) << "on the curtain colour";
}

TEST_F(FirstSeconds, NoBlackFrameIntoTheFirstLevelAndOnIntoTheNext) {
    ASSERT_TRUE(world().loadSceneNow("Boot"));
    playUntil("VoxelLoaderNewRunnerTutorial", 120);
    auto* level = engine::GameObject::findWithTag("LevelManager");
    ASSERT_NE(level, nullptr);
    level->getComponent<Quirn::Common::LevelManager>()->GotoNextSceneFail();
    playUntil("VoxelLoader", 30);
}

TEST_F(FirstSeconds, TheIrisEdgeIsSharpAtTwiceTheWindowSize) {
    ASSERT_TRUE(world().loadSceneNow("Boot"));
    playUntil("VoxelLoaderNewRunnerTutorial", 20); // the iris is still closed to its small hole
    const engine::Bitmap image = frame(2);
    const int y = image.height / 2;
    // Walking in from the left edge: curtain, then at most two pixels of edge, then the scene.
    int x = 0;
    while (x < image.width / 2 && distance(image.at(x, y), kCurtain) < 12) ++x;
    ASSERT_LT(x, image.width / 2) << "a hole in the middle";
    const int edgeStart = x;
    const std::uint8_t* inside = image.at(image.width / 2, y);
    const int span = distance(inside, kCurtain);
    ASSERT_GT(span, 60) << "the scene shows through the hole";
    while (x < image.width / 2 && distance(image.at(x, y), inside) > span / 4) ++x;
    EXPECT_LE(x - edgeStart, 3) << "the edge is a blur " << x - edgeStart << " pixels wide";
}

} // namespace
