// The start screen of a later level with its four shop buttons, and the boat at three tiers on the
// water, at phone sizes. WAKEFIRE_KEEP_SCREENSHOTS names a folder to look at the frames in.
#include "LabelContrast.h"
#include "RenderFixture.h"
#include "support/GameHolder.h"

#include "Project/Evolution/BoatCollectionElement.h"
#include "Project/Evolution/EvolutionManager.h"
#include "Project/Shop/MoneyManager.h"
#include "Project/Shop/UpgradeManager.h"
#include "Quirn/State/GameManager.h"
#include "Runner/Boat/InputManager.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/geometry/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/storage/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace {

using engine::testing::RenderTest;

// A test first writes the saved settings it depends on, then calls loadLevel, lets play run the
// world until the wanted state is on screen, and only then takes frames. The two boat measurements
// reach the boat through EvolutionManager, so they need a loaded level; renderThumbnail needs none
// and empties the world for itself.
class ShopScreenshot : public RenderTest {
protected:
    void setUpScene() override {
        useScratchDataFolder("shop-shot");
        world().setSceneSource(std::make_shared<engine::ContentSceneSource>());
    }

    // Settings that the level should start from must already be stored when this is called. The
    // manager's fields are filled in while the activation batch is open, and the scene is loaded
    // only once the batch has closed.
    void loadLevel(int playCounter, float coins) {
        {
            engine::World::ActivationBatch batch(world());
            auto& game = test_support::createGameManager(world(), coins);
            game.playCounter = playCounter;
            game.levelPrefab = engine::Template::load("@templates/courses/calm_bay.json");
        }
        // A failed ASSERT leaves only this helper. The calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(world().loadSceneNow("VoxelLoader"));
    }
    // Steps the world at a fixed sixtieth of a second without waiting for real time, so play(3.0)
    // is about 180 world frames however slow the machine is.
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) world().frame(1.0 / 60.0);
    }
    // Pixels of a UI element's rectangle (top-left origin) that stand out from its mean colour: text
    // drawn on a plain plate.
    static int inkIn(const engine::Bitmap& shot, const engine::GameObject& object, int scale) {
        glm::vec3 corners[4];
        object.getComponent<engine::RectTransform>()->worldCorners(corners);
        // Corners 0 and 2 are taken as opposite ones, and min and max make it irrelevant which is
        // which. Coordinates are cut to whole units before scaling, so the rectangle covers the
        // same units at each scale.
        const int x0 = static_cast<int>(std::min(corners[0].x, corners[2].x)) * scale;
        const int x1 = static_cast<int>(std::max(corners[0].x, corners[2].x)) * scale;
        // Corner heights count upwards while bitmap rows count downwards, hence the flip. An
        // element whose top edge is at kHeight - 100 starts at row 100, which is row 200 at scale
        // 2.
        const int y0 = (kHeight - static_cast<int>(std::max(corners[0].y, corners[2].y))) * scale;
        const int y1 = (kHeight - static_cast<int>(std::min(corners[0].y, corners[2].y))) * scale;
        const float mean = engine::testing::meanBrightness(shot, x0, y0, x1, y1);
        int ink = 0;
        // The loops are clamped to the image, so an element partly off the screen is counted only
        // where it has pixels.
        for (int y = std::max(0, y0); y < std::min(shot.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(shot.width, x1); ++x) {
                const std::uint8_t* p = shot.at(x, y);
                // Only pixels brighter than the mean count, so this measures light text on a
                // darker plate. With a mean of 90, a pixel needs a channel average above 150.
                if ((p[0] + p[1] + p[2]) / 3.0f > mean + 60.0f) ++ink;
            }
        return ink;
    }

    // The boat's model from the front quarter, on a pale card, as the collection and the bars show it.
    engine::Bitmap renderThumbnail(const BoatsScriptableObject::Boat& boat) {
        // This is a copy of the list, so destroying objects can't upset the walk over it. Clearing
        // all the roots also removes the model, sun and camera left by the previous boat's call.
        std::vector<engine::GameObject*> scene = world().roots();
        for (engine::GameObject* object : scene) engine::destroyImmediate(*object);
        engine::GameObject* model = nullptr;
        {
            engine::World::ActivationBatch batch(world());
            model = &engine::instantiate(boat.boat);
            engine::GameObject& sun = engine::GameObject::create("Sun");
            sun.transform().setEulerAngles({50, -30, 0});
            sun.addComponent<engine::Light>();
        }
        world().frame(1.0 / 60.0); // the meshes are built
        engine::Bounds bounds;
        bool first = true;
        for (engine::Renderer* renderer : model->getComponentsInChildren<engine::Renderer>()) {
            const engine::Bounds b = renderer->worldBounds();
            // A renderer without size would only stretch the box towards its own centre. For the
            // same reason the first real box replaces the default bounds instead of being merged
            // with them.
            if (b.extents == glm::vec3(0.0f)) continue;
            bounds = first ? b : engine::Bounds::fromMinMax(glm::min(bounds.min(), b.min()), glm::max(bounds.max(), b.max()));
            first = false;
        }
        // Half the box's diagonal, the radius of a sphere around the whole model, so the distance
        // chosen from it doesn't depend on the direction the camera looks from.
        const float reach = glm::length(bounds.extents);
        engine::GameObject& eye = engine::GameObject::create("Camera");
        eye.setTag("MainCamera");
        const glm::vec3 toward = glm::normalize(glm::vec3(1.0f, 0.8f, 1.2f));
        // Far enough for the model to fill the square across the narrow width of the portrait frame.
        constexpr float kFieldOfView = 40.0f;
        // Half the angle that the central square spans, the field of view being taken as the
        // frame's full height. The square gets kThumbnail / kHeight of the tangent of 20 degrees,
        // not of the angle itself.
        const float halfWidth = std::atan(std::tan(glm::radians(kFieldOfView) * 0.5f) * kThumbnail / kHeight);
        // At this distance the square shows 0.85 * reach to each side of the centre. For a reach
        // of 2 that is 1.7 units, a little tighter than the enclosing sphere, whose rim a
        // box-shaped model touches only at its corners.
        eye.transform().setPosition(bounds.center + toward * (reach * 0.85f / std::tan(halfWidth)));
        eye.transform().lookAt(bounds.center);
        auto& camera = eye.addComponent<engine::Camera>();
        camera.fieldOfView = kFieldOfView;
        camera.backgroundColor = engine::Color{0.80f, 0.91f, 0.98f, 1.0f};
        const engine::Bitmap shot = frame();
        // The square in the middle of the portrait frame.
        engine::Bitmap square;
        square.width = square.height = kThumbnail;
        square.channels = 4;
        square.pixels.resize(static_cast<std::size_t>(kThumbnail) * kThumbnail * 4);
        const int x0 = (shot.width - kThumbnail) / 2, y0 = (shot.height - kThumbnail) / 2;
        for (int y = 0; y < kThumbnail; ++y)
            for (int x = 0; x < kThumbnail; ++x) {
                // Only the colour is copied; alpha is then written as opaque whatever the frame
                // held there.
                std::copy_n(shot.at(x0 + x, y0 + y), 3, square.at(x, y));
                square.at(x, y)[3] = 255;
            }
        return square;
    }
    // The side of the square in pixels. The stored thumbnails must have the same size, because the
    // comparison asserts equal dimensions before it looks at pixels.
    static constexpr int kThumbnail = 256;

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
                // The three channel differences are summed: 10, 10 and 9 make 29 and are ignored
                // as noise, while 10, 10 and 10 just count.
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
        // The range starts inside out, so the first changed pixel sets both ends. If nothing
        // changed, bottom stays below top and the result is 0 instead of a negative height.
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
        keepScreenshot(shot, "shop_start_" + std::to_string(kWidth * scale) + ".png");
        for (MoneyManager* button : engine::findObjectsOfType<MoneyManager>()) {
            SCOPED_TRACE(button->Placement());
            // An upgrade button keeps its price in buttonText, and the plain money button keeps it
            // in text. The cast gives null for the latter, which selects the right field.
            auto* upgrade = dynamic_cast<UpgradeManager*>(button);
            engine::Text* price = upgrade ? upgrade->buttonText.get() : button->text.get();
            ASSERT_TRUE(price && button->buttonLevel);
            // The bar grows with the pixel area, 160 pixels at scale 2 and 640 at scale 4, so both
            // sizes ask for the same share of ink.
            EXPECT_GT(inkIn(shot, price->gameObject(), scale), 40 * scale * scale) << price->text;
            EXPECT_GT(inkIn(shot, button->buttonLevel->gameObject(), scale), 40 * scale * scale);
        }
        engine::testing::expectLabelsReadable(
            engine::testing::measureShownLabels(render(), "start " + std::to_string(kWidth * scale), scale));
    }
}

TEST_F(ShopScreenshot, TiersZeroThreeAndSevenOnTheWaterGrowFromRowboatToDreadnought) {
    struct Case {
        int tier;
        float startMoney;
    };
    float lastHeight = 0;
    // The cases must stay in rising order, since each height is compared with the one before. The
    // first is compared with 0, so the rowboat only has to be visible.
    for (const Case& c : {Case{0, 24000}, Case{3, 110000}, Case{7, 800000}}) {
        SCOPED_TRACE("tier " + std::to_string(c.tier));
        engine::SettingsStore::instance().setFloat(MoneyManager::kStartMoneyKey, c.startMoney);
        loadLevel(8, 0); // no offer panel over the water in this level
        play(2.0); // the first model is in and its spin is over
        ASSERT_TRUE(EvolutionManager::Instance());
        // The tier is reached through the saved start money alone, with no coins passed in. This
        // check catches a change to the price table that would move an amount into another tier.
        EXPECT_EQ(EvolutionManager::Instance()->CurrentPower(), c.tier);
        for (int scale : {2, 4}) {
            const engine::Bitmap shot = frame(scale);
            ASSERT_FALSE(shot.empty());
            keepScreenshot(shot, "boat_t" + std::to_string(c.tier) + "_" + std::to_string(kWidth * scale) + ".png");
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
    // Measured before the money arrives, as the yardstick for the half-dissolved boat. If the
    // whole boat covers 5000 pixels, fewer than 4000 may remain 0.6 seconds into the swap.
    const int solid = boatPixels();
    engine::findObjectOfType<MoneyManager>()->AddMoney(20000.0f); // into the skiff's range
    play(0.6);
    const engine::Bitmap shot = frame(2);
    keepScreenshot(shot, "boat_dissolving_540.png");
    EXPECT_EQ(evolution.CurrentPower(), 0) << "the rowboat is still going";
    EXPECT_LT(boatPixels(), solid * 0.8f) << "half of it is gone";
    play(2.0);
    EXPECT_EQ(evolution.CurrentPower(), 1);
}

TEST_F(ShopScreenshot, TheBoatsButtonOpensTheCollectionOfReachedBoats) {
    // Marks two boats as reached before the level loads. The rowboat gets no mark here, yet its
    // tile is expected to be open.
    engine::SettingsStore::instance().setInt("Boat1", 1);
    engine::SettingsStore::instance().setInt("Boat2", 1);
    loadLevel(5, 0);
    play(1.0);
    engine::GameObject* button = engine::GameObject::find("BoatsButton");
    ASSERT_TRUE(button && button->activeInHierarchy());
    button->getComponent<engine::Button>()->press();
    play(0.2);
    const engine::GameObject* panel = engine::GameObject::find("CollectionPanel");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    std::vector<std::string> names;
    // A tile without a name label is recorded as locked. The comparison then fixes the number of
    // tiles, nine, and their order as well as the names.
    for (BoatCollectionElement* tile : engine::findObjectsOfType<BoatCollectionElement>())
        names.push_back(tile->boatName ? tile->boatName->text : "locked");
    EXPECT_EQ(names, (std::vector<std::string>{"Rowboat", "Fishing Skiff", "Speedboat", "locked", "locked", "locked",
                                               "locked", "locked", "locked"}));
    for (int scale : {2, 4}) keepScreenshot(frame(scale), "collection_" + std::to_string(kWidth * scale) + ".png");
}

// Each boat's thumbnail (content/sprites/boats) is its model as it renders now: a model changed without
// its thumbnail fails here. WAKEFIRE_WRITE_BOAT_THUMBNAILS names a folder to write fresh ones into.
TEST_F(ShopScreenshot, EachBoatsThumbnailShowsItsCurrentModel) {
    auto boats = engine::AssetRegistry::load<BoatsScriptableObject>("@config/boats.json");
    ASSERT_TRUE(boats);
    const char* writeTo = std::getenv("WAKEFIRE_WRITE_BOAT_THUMBNAILS");
    for (const BoatsScriptableObject::Boat& boat : boats->boats) {
        SCOPED_TRACE(boat.boatName);
        const engine::Bitmap thumbnail = renderThumbnail(boat);
        ASSERT_FALSE(thumbnail.empty());
        const std::string name = "t" + std::to_string(boat.power) + ".png";
        // Written before any comparison, so a run that fails on an outdated or absent thumbnail
        // still leaves the fresh one in the folder.
        if (writeTo) thumbnail.writePng(std::string(writeTo) + "/" + name, false);
        EXPECT_TRUE(boat.boatSprite) << "the table names no thumbnail";
        const auto shipped = engine::Bitmap::load((engine::Resources::contentRoot() / "sprites" / "boats" / name).string());
        if (!shipped) {
            // Goes on to the next boat, so one run reports all the absent thumbnails. A wrong
            // size, by contrast, ends the test.
            ADD_FAILURE() << "no thumbnail " << name;
            continue;
        }
        ASSERT_EQ(shipped->width, thumbnail.width);
        ASSERT_EQ(shipped->height, thumbnail.height);
        double difference = 0;
        for (int y = 0; y < thumbnail.height; ++y)
            for (int x = 0; x < thumbnail.width; ++x)
                for (int c = 0; c < 3; ++c) difference += std::abs(shipped->at(x, y)[c] - thumbnail.at(x, y)[c]);
        // The average difference per colour channel on the 0 to 255 scale, alpha left out. At 256
        // by 256 there are 196608 values, so their sum must stay below 1179648; slight rendering
        // differences pass.
        EXPECT_LT(difference / (thumbnail.width * thumbnail.height * 3.0), 6.0);
    }
}

} // namespace
