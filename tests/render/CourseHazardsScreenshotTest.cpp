// The new course pieces as the player sees them from the boat, at 540x960 and 1080x1920: a turret's
// shell coming down its line, the boat in mud, the fork ahead, and the level's fog in the colour of
// the monster at the end of it.
#include "LabelContrast.h"
#include "RenderFixture.h"
#include "support/GameHolder.h"

#include "BoatScriptable/MonsterScriptableObject.h"
#include "LevelEnd/Monster/Monster.h"
#include "Project/Gates/Gate.h"
#include "Project/Course/Mud.h"
#include "Project/Course/RunnerEnemyProjectile.h"
#include "Project/Course/RunnerEnemyShooter.h"
#include "Quirn/State/GameManager.h"
#include "Runner/Boat/PlayerController.h"
#include "Runner/Camera/ForegroundFade.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/Template.h"
#include "engine/input/TouchFeed.h"
#include "engine/render/Camera.h"
#include "engine/render/FogOfWar.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using engine::testing::RenderTest;

// Each test loads a level on a chosen course with a chosen monster, plays it frame by frame until
// the piece of interest is in view, and then keeps pictures and measures pixels. The game runs
// only when the helpers step it, and touches reach it through one feed published before each
// frame. The expect helpers mostly compare a picture of the scene with one that has a single thing
// hidden, so what they hide they must show again. A test has to load first, because the helpers
// look up the boat, camera and gates of the running scene.
class CourseHazardsScreenshot : public RenderTest {
protected:
    CourseHazardsScreenshot() : RenderTest(540, 960) {}

    // The ASSERTs here return from this function only, not from the test that called it, so each
    // test asks HasFatalFailure() straight after and stops before it touches a boat that isn't
    // there.
    void load(const char* course, int monsterIndex) {
        useScratchDataFolder("hazard-shot", false);
        world().setSceneSource(std::make_shared<engine::ContentSceneSource>());
        monsters = engine::AssetRegistry::load<MonsterScriptableObject>("config/monsters.json");
        // The index is checked before it is used below: a list of three monsters allows 0 to 2,
        // and an empty or unread list stops the load.
        ASSERT_TRUE(monsters && static_cast<int>(monsters->monsters.size()) > monsterIndex);
        test_support::createGameManager(world());
        auto& game = *Quirn::Common::GameManager::Instance();
        game.playCounter = 2;
        game.levelPrefab = engine::Template::load(std::string("@templates/courses/") + course + ".json");
        game.monsterIndex = monsterIndex;
        // This points into the list held by the fixture's `monsters`, so that list must neither be
        // dropped nor resized while the level runs.
        game._monster = &monsters->monsters[static_cast<std::size_t>(monsterIndex)];
        game.monsterCount = static_cast<int>(monsters->monsters.size());
        ASSERT_TRUE(world().loadSceneNow("VoxelLoader"));
        // Three seconds of frames pass before the finger goes down, so the press meets a level
        // that has been running rather than one loaded a moment ago.
        play(3.0);
        feed.press(0, {270, 430}); // starts the run
        play(0.1);
        // No frame runs after the release here; the caller's next play publishes the feed again
        // and steps the world with the finger up.
        feed.release(0);
    }
    // Time moves in fixed steps of a sixtieth, so a run doesn't depend on the speed of the
    // machine. The feed is published before the world steps, so that each frame sees the touches
    // set before it.
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            feed.publishFrame();
            world().frame(1.0 / 60.0);
        }
    }
    // The condition is tested before every frame and once more at the end, so one that already
    // holds costs no frame and one met in the very last frame still counts. It may be called twice
    // in the same state and should therefore only look, not change anything.
    bool playUntil(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit && !done(); t += 1.0 / 60.0) play(1.0 / 60.0);
        return done();
    }
    static PlayerController& boat() { return *PlayerController::Instance(); }
    // The boat takes a change rather than a place, as a share of the full width from one limit to
    // the other. With a limit of 5 and a target of 0, steering to -2.5 gives -2.5 / 10 = -0.25.
    static void steerTo(float x) { boat().SetDeltaPosition((x - boat().TargetPosition()) / (2.0f * boat().MaxXPosition())); }
    static bool onScreen(const glm::vec3& world) {
        const glm::vec3 p = engine::Camera::main()->worldToScreenPoint(world);
        // The depth test comes first because a point behind the camera can still project inside
        // the frame. The limits are the 540x960 given to the constructor and must change with it.
        return p.z > 0 && p.x > 0 && p.x < 540 && p.y > 0 && p.y < 960;
    }

    // Both sizes, kept to be looked at, and the contrast of every label at the larger (the screen's
    // held to 4.5:1, the world's listed).
    void shoot(const std::string& name) {
        keepScreenshot(frame(), name + "_540.png");
        keepScreenshot(frame(2), name + "_1080.png");
        engine::testing::expectLabelsReadable(engine::testing::measureShownLabels(render(), name, 2));
    }

    // The fog's colour, and the colour of the banks at the sides of the screen, in the monster's tint.
    void expectFogOf(int monsterIndex) {
        // The index must be the one the test gave to load, since the wanted colour is read from
        // the list and not from the running game.
        const engine::Color want = monsters->monsters[static_cast<std::size_t>(monsterIndex)].fogColor;
        engine::FogOfWar* fog = engine::FogOfWar::instance();
        ASSERT_NE(fog, nullptr);
        EXPECT_FLOAT_EQ(fog->color().r, want.r);
        EXPECT_FLOAT_EQ(fog->color().b, want.b);
        // A bank on the left just under the horizon: drawn with the sheet it is nearer the fog colour than without.
        auto distanceToFog = [&](const engine::Bitmap& shot) {
            // The distance is the sum of the red, green and blue differences, so it runs from 0 to
            // 3. Every fourth pixel is read: 33 rows by 15 columns, 495 samples, averaged so that
            // one odd pixel hardly counts.
            float sum = 0;
            int count = 0;
            for (int y = 340; y < 470; y += 4)
                for (int x = 0; x < 60; x += 4, ++count) {
                    const std::uint8_t* bank = shot.at(x, y);
                    sum += std::abs(bank[0] / 255.0f - want.r) + std::abs(bank[1] / 255.0f - want.g) +
                           std::abs(bank[2] / 255.0f - want.b);
                }
            return sum / static_cast<float>(count);
        };
        const engine::Bitmap withFog = frame();
        fog->setEnabled(false);
        const engine::Bitmap withoutFog = frame();
        // The fog is back on before the check, so what the test does next sees the level as it
        // was.
        fog->setEnabled(true);
        // The margin makes the fog's effect more than noise: if the banks are 0.40 from the fog
        // colour with the sheet, they must be over 0.55 from it without.
        EXPECT_LT(distanceToFog(withFog) + 0.15f, distanceToFog(withoutFog)) << "the banks are fog-coloured";
    }

    // Each gate's value within `reach` of the camera, fog and all, against its board: 4.5:1 at least.
    void expectGateValuesReadable(float reach) {
        const glm::vec3 eye = engine::Camera::main()->transform().position();
        const engine::Bitmap with = frame(2);
        int measured = 0;
        for (Gate* gate : engine::findObjectsOfType<Gate>()) {
            engine::TextMesh3D* value = gate->text.get();
            // Gates without a text, with a hidden one or with one too far off are passed over, not
            // failed; the count at the end makes sure enough are left.
            if (!value || !value->enabled() || glm::distance(value->transform().position(), eye) > reach) continue;
            value->setEnabled(false);
            // This picture is rendered directly instead of through frame(), which moves the game
            // on: the boat and gates must stand still so that the text is the only difference
            // between the two.
            const engine::Bitmap without = render().renderToImage(2).value_or(engine::Bitmap{});
            // The value is shown again before the skip below, so no way through the loop leaves it
            // hidden for the next gate's picture.
            value->setEnabled(true);
            engine::testing::LabelContrast row{"hazard_fork", value->text};
            if (without.empty() || !engine::testing::measureContrast(with, without, row)) continue;
            ++measured;
            EXPECT_GE(row.ratio, 4.5f) << "the gate value " << value->text << " at "
                                       << glm::distance(value->transform().position(), eye) << " m";
        }
        // Without this the check would pass when no value could be measured at all.
        EXPECT_GE(measured, 2) << "gate values in sight";
    }

    // The gates the boat is sailing through stand between the camera and the boat: the frame is the same
    // with them taken away, so none of their posts or boards fills the foreground.
    void expectNothingDrawnOfPiecesAtTheBoat() {
        const float boatZ = boat().transform().position().z;
        const float cameraZ = engine::Camera::main()->transform().position().z;
        std::vector<engine::GameObject*> atTheBoat;
        for (ForegroundFade* piece : engine::findObjectsOfType<ForegroundFade>()) {
            const float z = piece->transform().position().z;
            // With the boat at 96 this takes the pieces from just beyond the camera up to 97.5, so
            // a gate slightly ahead of the boat's centre is included.
            if (z > cameraZ && z < boatZ + 1.5f) atTheBoat.push_back(&piece->gameObject());
        }
        // An empty list would make both pictures alike and the check meaningless, so the boat has
        // to be among some pieces at this moment.
        ASSERT_FALSE(atTheBoat.empty()) << "the boat is in a gate";
        const engine::Bitmap with = frame();
        for (engine::GameObject* piece : atTheBoat) piece->setActive(false);
        const engine::Bitmap without = render().renderToImage(1).value_or(engine::Bitmap{});
        // The pieces come back before the picture is checked, since a failed ASSERT leaves the
        // function at once.
        for (engine::GameObject* piece : atTheBoat) piece->setActive(true);
        ASSERT_FALSE(without.empty());
        int changed = 0;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(with.at(x, y)[c] - without.at(x, y)[c]) > 24) {
                        ++changed;
                        // A pixel counts once, however many of its channels differ.
                        break;
                    }
        // One pixel in two hundred may differ: 2592 of the 518400 in a 540x960 frame.
        EXPECT_LT(changed, with.width * with.height / 200) << "of the gates at the boat";
    }

    // The monster far ahead and its bar stand under the level pill and the boats' progress bar.
    void expectTheMonsterBelowTheTopHud() {
        // The layout is brought up to date first, because the rectangles read below depend on it.
        engine::UiSystem::current()->layout();
        float hudBottom = 0;
        for (const char* name : {"LevelPill", "MoneyPill", "PriceBar"}) {
            const engine::GameObject* part = engine::GameObject::find(name);
            ASSERT_NE(part, nullptr) << name;
            // Rows count downwards, so the lowest edge is the largest y1: parts ending at 90, 120
            // and 100 give 120, and the monster has to start below that.
            hudBottom = std::max(hudBottom, engine::testing::uiRect(*part, 960).y1);
        }
        const Monster* monster = engine::findObjectOfType<Monster>();
        ASSERT_NE(monster, nullptr);
        std::vector<const engine::Renderer*> parts;
        for (const engine::Renderer* part : monster->gameObject().getComponentsInChildren<engine::Renderer>()) parts.push_back(part);
        // The bar's renderers are gathered separately from the monster's own, and a monster
        // without a bar is judged by its body alone.
        if (monster->healthBar)
            for (const engine::Renderer* part : monster->healthBar->getComponentsInChildren<engine::Renderer>()) parts.push_back(part);
        // The frame's height stands for nothing found: if no enabled part has its centre on
        // screen, top stays at 960 and the ASSERT below stops the check.
        float top = 960;
        for (const engine::Renderer* part : parts)
            if (part->enabled() && onScreen(part->worldBounds().center)) top = std::min(top, engine::testing::worldRect(*part, 960).y0);
        ASSERT_LT(top, 960) << "the monster is in sight";
        EXPECT_GT(top, hudBottom) << "the monster's top against the HUD's bottom";
    }

    // Kept for the whole test because the game's current monster points into it.
    std::shared_ptr<MonsterScriptableObject> monsters;
    engine::TouchFeed feed;
};

TEST_F(CourseHazardsScreenshot, ATurretsShellComesDownItsLineAtTheBoat) {
    load("gun_rafts", 0);
    if (HasFatalFailure()) return;
    steerTo(-2.5f);
    auto shellAhead = [] {
        for (RunnerEnemyProjectile* shell : engine::findObjectsOfType<RunnerEnemyProjectile>()) {
            const glm::vec3 at = shell->transform().position();
            // A finished shell doesn't count, nor one closer than 8 units ahead: with the boat at
            // 40, the shell must be beyond 48, which leaves it in view for the pictures that
            // follow.
            if (!shell->complete && at.z > boat().transform().position().z + 8 && onScreen(at)) return true;
        }
        return false;
    };
    ASSERT_TRUE(playUntil(shellAhead, 8.0)) << "a shell flies at the boat in the turret's line";
    shoot("hazard_turret");
    expectFogOf(0);
}

TEST_F(CourseHazardsScreenshot, TheBoatInMudAndTheForkAhead) {
    load("mud_flats", 1);
    if (HasFatalFailure()) return;
    steerTo(2.5f);
    auto inMud = [] {
        for (Mud* mud : engine::findObjectsOfType<Mud>())
            if (mud->isInside) return true;
        return false;
    };
    ASSERT_TRUE(playUntil(inMud, 8.0)) << "the boat reaches the first mud flat";
    // Half a second more takes the boat from the flat's edge further in, and the slowdown must
    // still hold by then.
    play(0.5);
    EXPECT_TRUE(boat().slowDown);
    shoot("hazard_mud");
    expectFogOf(1);
}

TEST_F(CourseHazardsScreenshot, TheForkSeenFromTheBoat) {
    load("split_rock", 2);
    if (HasFatalFailure()) return;
    // The boat isn't steered here, so it reaches the fork on the line it started on.
    ASSERT_TRUE(playUntil([] { return boat().transform().position().z > 96; }, 20.0));
    const engine::GameObject* rock = engine::GameObject::find("ForkRock");
    ASSERT_NE(rock, nullptr);
    // The point tested is one unit above the rock's origin, not the origin itself.
    EXPECT_TRUE(onScreen(rock->transform().position() + glm::vec3(0, 1, 0)));
    shoot("hazard_fork");
    expectGateValuesReadable(80.0f);
    // The earlier checks take frames of their own and so move the boat on; changing their order
    // changes which gate it is in here.
    expectNothingDrawnOfPiecesAtTheBoat();
    expectTheMonsterBelowTheTopHud();
}

} // namespace
