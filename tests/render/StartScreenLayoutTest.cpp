// The start screen as a whole, in both test variants and on a level where every piece is up: the shop
// cards, the rank badge, the race icon, the boats button, the cross-promotion card, the version label
// and the double-shot hint stand apart and off the boat, and every label reads. Also the monster line
// at its reveal. WAKEFIRE_KEEP_SCREENSHOTS names a folder to look at the frames in.
#include "LabelContrast.h"
#include "RenderFixture.h"
#include "support/GameHolder.h"

#include "Project/Evolution/EvolutionManager.h"
#include "Quirn/State/GameManager.h"
#include "Runner/Boat/InputManager.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/MonsterProgress/MonsterProgression.h"
#include "meta/Ranks/RankManager.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::testing::RenderTest;
using engine::testing::ScreenRect;

class StartScreenLayout : public RenderTest {
protected:
    void TearDown() override {
        engine::PublishingSdk::uninstall();
        RenderTest::TearDown();
    }
    void setUpScene() override {
        useScratchDataFolder("start-layout");
        world().setSceneSource(std::make_shared<engine::ContentSceneSource>());
    }

    Quirn::Common::GameManager& loadLevel(int playCounter, int variant, bool monsterSwitched = false) {
        Quirn::Common::GameManager* game = nullptr;
        {
            engine::World::ActivationBatch batch(world());
            test_support::createGameManager(world(), 9000);
            game = Quirn::Common::GameManager::Instance(); // the first level's, kept across loads
            game->playCounter = playCounter;
            game->ABVariant = variant;
            game->monsterCount = 4;
            game->levelPrefab = engine::Template::load("@templates/courses/calm_bay.json");
            if (monsterSwitched) game->NextMonster();
        }
        engine::LocalPublishingOptions options; // the variant as `--remote RaceMeta=N` gives it
        options.remoteOverrides["RaceMeta"] = variant;
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(options));
        EXPECT_TRUE(world().loadSceneNow("VoxelLoader"));
        return *game;
    }
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) world().frame(1.0 / 60.0);
    }
    // The shown screen-space pieces of the start screen, by object name.
    std::vector<std::pair<std::string, ScreenRect>> pieces() {
        static const char* names[] = {"StartMoneyButton", "IncomeButton", "RangeButton", "RateButton", "BoatsButton",
                                      "CrossPromo", "RaceIconPlace", "VariantVersion", "RankCorner", "TryDoubleHint",
                                      "StartPrompt", "DoubleShot", "LevelPill", "MoneyPill"};
        std::vector<std::pair<std::string, ScreenRect>> found;
        for (engine::RectTransform* rect : engine::findObjectsOfType<engine::RectTransform>()) {
            const engine::GameObject& object = rect->gameObject();
            if (object.transform().localScale().x < 0.01f) continue; // a shop button hidden in early levels
            for (const char* name : names)
                if (object.name() == name) found.emplace_back(name, engine::testing::uiRect(object, kHeight));
        }
        // The boat's money tag is a plate in the world, not on the canvas, yet the screen's pieces must
        // keep off it as much as off each other.
        const engine::GameObject* tag = engine::GameObject::find("PriceTag");
        engine::Transform* plate = tag ? tag->transform().find("Plate") : nullptr;
        EXPECT_TRUE(plate) << "the boat's money tag is shown";
        if (plate) found.emplace_back("PriceTag", engine::testing::worldRect(*plate->gameObject().getComponent<engine::Renderer>(), kHeight));
        return found;
    }
    // Where an object and its children (renderers and UI rectangles) fall on the screen seen by `lens`.
    static ScreenRect seenBy(const engine::Camera& lens, const engine::GameObject& object) {
        ScreenRect rect{1e9f, 1e9f, -1e9f, -1e9f};
        auto take = [&](const glm::vec3& world) {
            const glm::vec3 at = lens.worldToScreenPoint(world);
            rect = {std::min(rect.x0, at.x), std::min(rect.y0, kHeight - at.y), std::max(rect.x1, at.x),
                    std::max(rect.y1, kHeight - at.y)};
        };
        for (const engine::Renderer* part : object.getComponentsInChildren<engine::Renderer>()) {
            const engine::Bounds b = part->worldBounds();
            for (int i = 0; i < 8; ++i) take(b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
        }
        for (const engine::RectTransform* part : object.getComponentsInChildren<engine::RectTransform>()) {
            glm::vec3 corners[4];
            part->worldCorners(corners);
            for (const glm::vec3& corner : corners) take(corner);
        }
        return rect;
    }
    // Where the boat's hull (its model's "Engine" part, oars and flag aside) stands on the screen.
    ScreenRect boat() {
        engine::Transform* hull = EvolutionManager::Instance()->currentBoat->transform().find("Engine");
        EXPECT_TRUE(hull);
        return engine::testing::worldRect(*hull->gameObject().getComponent<engine::Renderer>(), kHeight);
    }
};

TEST_F(StartScreenLayout, BothVariantsLayTheStartScreenOutWithNothingOverlappingOrOverTheBoat) {
    for (int variant : {0, 1}) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        engine::SettingsStore::instance().setInt(RankManager::playerRankPref, 0);
        engine::SettingsStore::instance().setInt(RankManager::nextRankLevelUpPref, 3); // on the way: no offer
        loadLevel(5, variant);
        play(4.5); // the rank's progress has filled and closed; the badge is in its corner
        ASSERT_TRUE(InputManager::Instance() && !InputManager::Instance()->IsStarted());
        for (int scale : {2, 4}) {
            const engine::Bitmap shot = frame(scale);
            keepScreenshot(shot, "start_v" + std::to_string(variant) + "_" + std::to_string(kWidth * scale) + ".png");
        }
        const auto shown = pieces();
        const ScreenRect hull = boat();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_FALSE(shown[i].second.overlaps(hull, 2.0f)) << shown[i].first << " over the boat";
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i].second.overlaps(shown[j].second, 1.0f)) << shown[i].first << " / " << shown[j].first;
        }
        bool versionSeen = false;
        for (engine::Text* text : engine::findObjectsOfType<engine::Text>())
            if (text->gameObject().name() == "VariantVersion") {
                EXPECT_EQ(text->text, "v1." + std::to_string(variant));
                versionSeen = true;
            }
        EXPECT_TRUE(versionSeen);
        // Variant 0 shrinks the start-money button to a third: a badge there, not read (its labels are held
        // to contrast at full size by the shop's screenshots), so it steps aside while the labels are measured.
        engine::GameObject* shrunk = nullptr;
        for (engine::RectTransform* rect : engine::findObjectsOfType<engine::RectTransform>())
            if (rect->gameObject().name() == "StartMoneyButton" && rect->transform().localScale().x < 0.5f) shrunk = &rect->gameObject();
        if (shrunk) shrunk->setActive(false);
        engine::testing::expectLabelsReadable(engine::testing::measureShownLabels(render(), "start v" + std::to_string(variant), 2));
        if (shrunk) shrunk->setActive(true);
    }
}

TEST_F(StartScreenLayout, TheMonsterLineRevealsTheSecondMonsterAfterTheFirstFalls) {
    loadLevel(4, 1, true);
    play(4.2); // the scroll is over and the bar has reached the new monster
    MonsterProgression* line = engine::findObjectOfType<MonsterProgression>();
    ASSERT_TRUE(line && line->Showing() && line->metaCamera && line->layout);
    for (int scale : {2, 4}) keepScreenshot(frame(scale), "monster_line_" + std::to_string(kWidth * scale) + ".png");
    // The title and every name read (names on plates of their own), none over its display, and the
    // revealed monster stands in the middle of the screen.
    const auto labels = engine::testing::measureShownLabels(render(), "monster line", 2, &line->gameObject());
    engine::testing::expectLabelsReadable(labels);
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const auto& row) { return row.label.find("MONSTERS") != std::string::npos; }))
        << "the title is seen";
    const engine::Camera& lens = *line->metaCamera;
    const auto rows = line->layout->children();
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        engine::Transform* display = rows[i]->find("Base");
        engine::Transform* name = rows[i]->find("Name");
        ASSERT_TRUE(display && name);
        const ScreenRect shown = seenBy(lens, display->gameObject());
        EXPECT_FALSE(seenBy(lens, name->gameObject()).overlaps(shown, 1.0f)) << "the name lies over its display";
        if (i == 1) {
            EXPECT_NEAR((shown.x0 + shown.x1) / 2, kWidth / 2.0f, kWidth / 20.0f) << "the revealed monster, across";
            EXPECT_NEAR((shown.y0 + shown.y1) / 2, kHeight / 2.0f, kHeight / 10.0f) << "and up and down";
        }
    }
    play(6.0);
    EXPECT_EQ(engine::findObjectOfType<MonsterProgression>(), nullptr);
}

} // namespace
