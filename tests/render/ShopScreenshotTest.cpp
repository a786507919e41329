// The start screen of a later level with its four shop buttons, and the boat at three tiers on the
// water, at phone sizes. WAKEFIRE_KEEP_SCREENSHOTS names a folder to look at the frames in.
#include "RenderFixture.h"

#include "Project/Evolution/EvolutionManager.h"
#include "Project/Shop/MoneyManager.h"
#include "Project/Shop/UpgradeManager.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/Resource.h"
#include "Runner/Boat/InputManager.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/Template.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using engine::testing::RenderTest;

class ShopScreenshot : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        folder = std::filesystem::temp_directory_path() / ("wakefire-shop-shot-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::DataFolder::set(folder);
        world().setSceneSource(std::make_shared<engine::ContentSceneSource>());
    }
    void TearDown() override {
        RenderTest::TearDown();
        engine::SettingsStore::resetInstance();
        Quirn::Common::GameManager::instance.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    void loadLevel(int playCounter, float coins) {
        {
            engine::World::ActivationBatch batch(world());
            engine::GameObject& holder = engine::GameObject::create("GameManager");
            auto& money = holder.addComponent<Quirn::Common::Resource>();
            money.totalAmount = coins;
            auto& game = holder.addComponent<Quirn::Common::GameManager>();
            game.resources = std::vector<engine::Ref<Quirn::Common::Resource>>{engine::Ref<Quirn::Common::Resource>(money)};
            game.playCounter = playCounter;
            game.levelPrefab = engine::Template::load("@templates/courses/calm_bay.json");
        }
        ASSERT_TRUE(world().loadSceneNow("VoxelLoader"));
    }
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) world().frame(1.0 / 60.0);
    }
    void keep(const engine::Bitmap& shot, const std::string& name) {
        if (const char* to = std::getenv("WAKEFIRE_KEEP_SCREENSHOTS")) shot.writePng(std::string(to) + "/" + name);
    }

    // Pixels of a UI element's rectangle (top-left origin) that stand out from its mean colour: text
    // drawn on a plain plate.
    static int inkIn(const engine::Bitmap& shot, const engine::GameObject& object, int scale) {
        glm::vec3 corners[4];
        object.getComponent<engine::RectTransform>()->worldCorners(corners);
        const int x0 = static_cast<int>(std::min(corners[0].x, corners[2].x)) * scale;
        const int x1 = static_cast<int>(std::max(corners[0].x, corners[2].x)) * scale;
        const int y0 = (kHeight - static_cast<int>(std::max(corners[0].y, corners[2].y))) * scale;
        const int y1 = (kHeight - static_cast<int>(std::min(corners[0].y, corners[2].y))) * scale;
        const float mean = engine::testing::meanBrightness(shot, x0, y0, x1, y1);
        int ink = 0;
        for (int y = std::max(0, y0); y < std::min(shot.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(shot.width, x1); ++x) {
                const std::uint8_t* p = shot.at(x, y);
                if ((p[0] + p[1] + p[2]) / 3.0f > mean + 60.0f) ++ink;
            }
        return ink;
    }

    // The screen pixels the boat's models cover.
    int boatPixels() {
        const engine::Bitmap with = frame();
        std::vector<engine::Renderer*> hull =
            EvolutionManager::Instance()->currentBoat->getComponentsInChildren<engine::Renderer>();
        for (engine::Renderer* renderer : hull) renderer->setEnabled(false);
        const engine::Bitmap without = frame();
        for (engine::Renderer* renderer : hull) renderer->setEnabled(true);
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t *p = with.at(x, y), *q = without.at(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 30) ++count;
            }
        return count;
    }

    // How tall the boat's models stand on the screen, as a share of its height.
    float boatScreenHeight() {
        const engine::Bitmap with = frame();
        EvolutionManager* evolution = EvolutionManager::Instance();
        std::vector<engine::Renderer*> hull = evolution->currentBoat->getComponentsInChildren<engine::Renderer>();
        for (engine::Renderer* renderer : hull) renderer->setEnabled(false);
        const engine::Bitmap without = frame();
        for (engine::Renderer* renderer : hull) renderer->setEnabled(true);
        int top = kHeight, bottom = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t *p = with.at(x, y), *q = without.at(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 30) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        return bottom < top ? 0.0f : static_cast<float>(bottom - top) / kHeight;
    }

    std::filesystem::path folder;
};

TEST_F(ShopScreenshot, TheStartScreenShowsFourButtonsWithLegiblePricesAndLevels) {
    engine::SettingsStore::instance().setFloat("RangeLevelUpPrice", 4000.0f); // two range levels bought
    engine::SettingsStore::instance().setFloat("RangeAmount", 20.0f);
    loadLevel(5, 8000);
    play(3.0); // the start prompt is up
    ASSERT_TRUE(InputManager::Instance() && !InputManager::Instance()->IsStarted());
    for (int scale : {2, 4}) {
        const engine::Bitmap shot = frame(scale);
        ASSERT_FALSE(shot.empty());
        keep(shot, "shop_start_" + std::to_string(kWidth * scale) + ".png");
        for (MoneyManager* button : engine::findObjectsOfType<MoneyManager>()) {
            SCOPED_TRACE(button->Placement());
            auto* upgrade = dynamic_cast<UpgradeManager*>(button);
            engine::Text* price = upgrade ? upgrade->buttonText.get() : button->text.get();
            ASSERT_TRUE(price && button->buttonLevel);
            EXPECT_GT(inkIn(shot, price->gameObject(), scale), 40 * scale * scale) << price->text;
            EXPECT_GT(inkIn(shot, button->buttonLevel->gameObject(), scale), 40 * scale * scale);
        }
    }
}

TEST_F(ShopScreenshot, TiersZeroThreeAndSevenOnTheWaterGrowFromRowboatToDreadnought) {
    struct Case {
        int tier;
        float startMoney;
    };
    float lastHeight = 0;
    for (const Case& c : {Case{0, 24000}, Case{3, 150000}, Case{7, 800000}}) {
        SCOPED_TRACE("tier " + std::to_string(c.tier));
        engine::SettingsStore::instance().setFloat(MoneyManager::kStartMoneyKey, c.startMoney);
        loadLevel(8, 0); // no offer panel over the water in this level
        play(2.0); // the first model is in and its spin is over
        ASSERT_TRUE(EvolutionManager::Instance());
        EXPECT_EQ(EvolutionManager::Instance()->CurrentPower(), c.tier);
        for (int scale : {2, 4}) {
            const engine::Bitmap shot = frame(scale);
            ASSERT_FALSE(shot.empty());
            keep(shot, "boat_t" + std::to_string(c.tier) + "_" + std::to_string(kWidth * scale) + ".png");
        }
        // A bigger boat stands taller on the screen (the camera backs off as it grows).
        const float height = boatScreenHeight();
        EXPECT_GT(height, lastHeight);
        lastHeight = height;
    }
}

TEST_F(ShopScreenshot, ADissolveSwapEatsTheOldBoatAwayBeforeTheNewOneComes) {
    loadLevel(8, 0);
    play(2.5);
    EvolutionManager& evolution = *EvolutionManager::Instance();
    evolution.evolveMode = EvolveMode::Dissolve;
    const int solid = boatPixels();
    engine::findObjectOfType<MoneyManager>()->AddMoney(20000.0f); // into the skiff's range
    play(0.6);
    const engine::Bitmap shot = frame(2);
    keep(shot, "boat_dissolving_540.png");
    EXPECT_EQ(evolution.CurrentPower(), 0) << "the rowboat is still going";
    EXPECT_LT(boatPixels(), solid * 0.8f) << "half of it is gone";
    play(2.0);
    EXPECT_EQ(evolution.CurrentPower(), 1);
}

} // namespace
