// The fight's extras as a player sees them: the multiplier ring in the scope, a shot through it and its
// damage number, the booster buttons beside the scope, a shield wall shot half away (within the monster's
// draw budget); every monster whole is MonsterScreenshot's. WAKEFIRE_KEEP_SCREENSHOTS=<folder> keeps the PNGs.
#include "FightSceneFixture.h"

#include "LevelEnd/Boosters/ExtraPower.h"
#include "LevelEnd/Boosters/ExtraShield.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Projectiles/Projectile.h"
#include "LevelEnd/ShotFeedback/ShootFeedback.h"
#include "LevelEnd/ShotFeedback/ShootMultiplier.h"
#include "LevelEnd/ShotFeedback/ShootMultiplierManager.h"
#include "Runner/Camera/CameraManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh3D.h"

#include <cmath>
#include <functional>

namespace {

// An index into the loaded monster list, which setUpScene requires to hold at least six.
constexpr int kKraken = 1; // stands behind a shield wall

// Plays one fight from the start prompt to a broken shield wall and measures what is on screen at
// each stage. The base fixture supplies the scene, the clock and the finger; setUpScene only
// prepares the content, so the test itself loads the level and then goes to the scope. The stages
// build on each other: the finger left down by aimAt is what a later release fires, and the wall
// is shot away only after both shots are done.
class FightExtrasScreenshot : public FightScene {
protected:
    void setUpScene() override {
        // The ASSERTs inside setUpFight end only that call; the wrapper ends this one too, before
        // the list is read on the next line.
        ASSERT_NO_FATAL_FAILURE(setUpFight("fight-extras"));
        ASSERT_GE(monsters->monsters.size(), 6u);
    }
    // Holds the scope open and drags its aim onto `target`, as a finger would.
    void aimAt(SniperController& sniper, glm::vec3 target) {
        glm::vec2 finger{kWidth * 0.5f, kHeight * 0.5f};
        feed.press(0, finger);
        // The scope has to be open before any dragging, as the aim angles are steered from there.
        ASSERT_TRUE(playUntil([&] { return sniper.State() == SniperStates::SniperView; }, 2.0));
        const glm::vec3 way = glm::normalize(target - sniper.ShootingCamera()->transform().position());
        // The direction becomes yaw and pitch in degrees, 57.29578 being 180 / pi. A target 10 to
        // the right and 100 ahead, at eye height, gives a yaw of about 5.7 and a pitch of 0.
        const glm::vec2 want{std::atan2(way.x, way.z) * 57.29578f, std::asin(way.y) * 57.29578f};
        // step() runs this before it publishes the feed, so each frame gets a fresh drag worked
        // out from the aim reached so far, and the error shrinks from frame to frame instead of
        // relying on one exact swipe.
        each = [&, want]() mutable {
            // A full screen width of drag stands for 44 degrees of yaw or 38.5 of pitch, so a yaw
            // error of 4.4 asks for a tenth of the width. Both axes are scaled by the width, the
            // vertical one too.
            glm::vec2 drag{(want.x - sniper.AimYaw()) / (0.55f * 80.0f) * kWidth, (want.y - sniper.AimPitch()) / (0.55f * 70.0f) * kWidth};
            // No frame drags further than 30, and the direction is kept: (40, 30) is 50 long and
            // becomes (24, 18).
            if (glm::length(drag) > 30.0f) drag *= 30.0f / glm::length(drag);
            finger += drag;
            feed.move(0, finger);
        };
        // A condition that never holds simply runs the clock, here for one second of dragging.
        playUntil([] { return false; }, 1.0);
        // The callback refers to this function's own `finger`, so it must be gone before the
        // function returns. The touch itself stays down and the scope stays open.
        each = nullptr;
    }
    // Draws and triangles that the renderers under these objects add to a frame.
    std::pair<int, std::int64_t> costOf(const std::vector<engine::Renderer*>& renderers) {
        // Both pictures are rendered without stepping the game, so the difference in the counts
        // comes from the listed renderers alone. A renderer listed twice is still counted once.
        render().renderToImage(1);
        const engine::RenderStats with = render().stats();
        for (auto* renderer : renderers) renderer->setEnabled(false);
        render().renderToImage(1);
        const engine::RenderStats without = render().stats();
        // All of them end up enabled, even one that was disabled when it was passed in.
        for (auto* renderer : renderers) renderer->setEnabled(true);
        return {with.drawCalls - without.drawCalls, with.triangles - without.triangles};
    }
    static glm::ivec2 pixelOf(const engine::Camera& camera, glm::vec3 at, const engine::Bitmap& image) {
        const glm::vec3 seen = camera.worldToViewportPoint(at);
        // Viewport heights grow upwards and image rows downwards, hence the flip: (0.5, 0.75) in a
        // 540x960 picture is column 270, row 240. A point off the screen gives a pixel outside the
        // image, so callers clip.
        return {static_cast<int>(seen.x * image.width), static_cast<int>((1.0f - seen.y) * image.height)};
    }
};

TEST_F(FightExtrasScreenshot, RingInTheScopeAShotThroughItItsNumberTheBoostersAndAShieldShotHalfAway) {
    load(2, kKraken);
    ASSERT_NO_FATAL_FAILURE(reachTheScope());
    auto* manager = engine::findObjectOfType<ShootMultiplierManager>();
    ASSERT_TRUE(manager && manager->Current()) << "a ring hovers once the monster stands";
    // This refers to the first ring only; after the shot the manager is asked again for the
    // current one.
    ShootMultiplier& ring = *manager->Current();
    EXPECT_EQ(ring.LabelText(), "x5.0");

    // The boosters show beside the scope a moment after the fight starts.
    ASSERT_TRUE(playUntil([] { return engine::findObjectOfType<ExtraPower>()->Shown(); }, 3.0));
    for (const int scale : {2, 4}) {
        const engine::Bitmap shot = frame(scale);
        keepScreenshot(shot, scale == 2 ? "fight_boosters_540x960.png" : "fight_boosters_1080x1920.png");
        // Each button's own colour at its centre, right of the crosshair and clear of the shots counter.
        for (const auto& [name, warm] : {std::pair{"PowerButton", true}, std::pair{"ShieldButton", false}}) {
            engine::GameObject* button = engine::GameObject::find(name);
            ASSERT_NE(button, nullptr);
            const glm::vec3 centre = button->transform().position();
            // The button's position is in screen units with y upwards, so it is scaled to the
            // picture and flipped. At 540x960, 0.875 of the width and 0.375 of the height is
            // column 472, row 600.
            const int x = static_cast<int>(centre.x / kWidth * shot.width), y = static_cast<int>((1 - centre.y / kHeight) * shot.height);
            // At 540x960 this means columns 406 to 539 and rows 241 to 719, which also keeps the
            // pixel read below inside the picture.
            ASSERT_TRUE(x > shot.width * 3 / 4 && x < shot.width && y > shot.height / 4 && y < shot.height * 3 / 4) << name;
            const std::uint8_t* p = shot.at(x, y);
            // One comparison serves both buttons: the warm one needs more red than blue, the other
            // must not have it. The channels are cast to int so that a failure prints numbers, not
            // characters.
            EXPECT_EQ(p[0] > p[2], warm) << name << " " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
        }
    }

    SniperController& sniper = *engine::findObjectOfType<SniperController>();
    // A copy of the position, so the aim and the pixel search below work from the same point.
    const glm::vec3 ringAt = ring.transform().position();
    ASSERT_NO_FATAL_FAILURE(aimAt(sniper, ringAt));
    EXPECT_FALSE(engine::findObjectOfType<ExtraPower>()->Shown()) << "no booster over the open scope";
    const engine::Bitmap aiming = frame(2);
    keepScreenshot(aiming, "fight_ring_in_scope.png");
    const glm::ivec2 centre = pixelOf(*sniper.ShootingCamera(), ringAt, aiming);
    int gold = 0;
    // The search box reaches 120 pixels each way from the ring and is cut off at the picture's
    // edges.
    for (int y = std::max(0, centre.y - 120); y < std::min(aiming.height, centre.y + 120); ++y)
        for (int x = std::max(0, centre.x - 120); x < std::min(aiming.width, centre.x + 120); ++x) {
            const std::uint8_t* p = aiming.at(x, y);
            // Each match adds one. Strong red and green with little blue passes, as (255, 210, 60)
            // does, while a light grey such as (220, 220, 220) fails on blue.
            gold += p[0] > 200 && p[1] > 140 && p[2] < 90;
        }
    EXPECT_GT(gold, 200) << "the ring shows in the scope";

    int shown = 0;
    // The listeners are in place before the finger lifts, so neither event can slip by unseen.
    // `shown` keeps the latest number, while `rings` adds up over both shots.
    const auto number = ShootFeedback::damageShownEvent.add([&](int count) { shown = count; });
    int rings = 0;
    const auto ringHits = ShootMultiplier::ringHitEvent.add([&](float, glm::vec3) { ++rings; });
    feed.release(0);
    ASSERT_TRUE(playUntil([&] { return shown > 0; }, 5.0)) << "the shot hit and its number rose";
    EXPECT_EQ(rings, 1) << "the shot flew through the ring";

    // With the extra-power booster watched, the next ring's shot is a big hit.
    engine::findObjectOfType<ExtraPower>()->ExtraPowerAfterAD(ExtraPower::PLACEMENT_NAME);
    // The sniper must be ready again and the ring unused, or the second shot would aim at the one
    // already flown through. Current() is tested before it is followed because there may be no
    // ring between two of them.
    ASSERT_TRUE(playUntil([&] { return sniper.State() == SniperStates::Ready && manager->Current() && !manager->Current()->complete; }, 12.0));
    ASSERT_NO_FATAL_FAILURE(aimAt(sniper, manager->Current()->transform().position()));
    // The first shot's number is still in here and would end the wait below at once.
    shown = 0;
    feed.release(0);
    ASSERT_TRUE(playUntil([&] { return shown > 0; }, 5.0));
    // Both listeners write to local variables of this test, so they are removed once the last shot
    // has been counted.
    ShootFeedback::damageShownEvent.remove(number);
    ShootMultiplier::ringHitEvent.remove(ringHits);
    // Two in all, one for each shot, since the count was not reset.
    EXPECT_EQ(rings, 2);
    EXPECT_GE(shown, ShootFeedback::kHighFrom) << "a boosted shot through a ring is a big hit";
    // The number gets a little time to show before its picture is taken.
    playUntil([] { return false; }, 0.4);
    const engine::Bitmap big = frame(2);
    keepScreenshot(big, "fight_damage_number.png");
    engine::TextMesh3D* text = nullptr;
    // The damage text is recognised by the markup it starts with; if several are found, the last
    // one is used.
    for (auto* candidate : engine::findObjectsOfType<engine::TextMesh3D>())
        if (candidate->text.starts_with("<bounce>")) text = candidate;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->color, engine::findObjectOfType<ShootFeedback>()->highDamageColor);

    // The shield wall before the kraken, its left half shot away.
    std::vector<Chunk*> shield;
    for (Chunk* chunk : engine::findObjectsOfType<Chunk>())
        if (chunk->shield) shield.push_back(chunk);
    ASSERT_GT(shield.size(), 8u);
    float middle = 0;
    // The average x of the wall, each chunk adding its share: 2, 4 and 9 give 5. It is worked out
    // before anything is shot, so breaking the left side doesn't move the dividing line.
    for (Chunk* chunk : shield) middle += chunk->transform().position().x / static_cast<float>(shield.size());
    for (Chunk* chunk : shield)
        if (chunk->transform().position().x < middle) chunk->DestroyVoxel(chunk->transform().position(), 3.5f);
    // The game runs on for a second and a half so that the damage has played out before the wall
    // is pictured and counted.
    playUntil([] { return false; }, 1.5);
    engine::Camera* camera = sniper.ShootingCamera();
    ASSERT_NE(camera, nullptr);
    // The scope's overlay would lie over the wall in the picture.
    sniper.sniperUI->setActive(false);
    camera->transform().setPosition({0, 15, 306});
    // The view runs along z and barely upwards, one unit in 94, so the wall is seen nearly
    // head-on.
    camera->transform().lookAt(glm::vec3(0, 16, 400));
    const engine::Bitmap wall = frame(2);
    keepScreenshot(wall, "fight_shield_half_shot.png");
    std::vector<engine::Renderer*> fight;
    // The shield is looked up afresh instead of reusing the earlier list, because chunks have been
    // shot away since.
    for (Chunk* chunk : engine::findObjectsOfType<Chunk>())
        if (chunk->shield)
            if (auto* renderer = chunk->gameObject().getComponent<engine::Renderer>()) fight.push_back(renderer);
    // Counted before the monster's renderers join the list, so it covers the shield alone.
    const std::size_t standing = fight.size();
    EXPECT_LT(standing, shield.size() + 1);
    for (auto* renderer : engine::findObjectOfType<Monster>()->gameObject().getComponentsInChildren<engine::Renderer>())
        fight.push_back(renderer);
    // Should a shield renderer also sit under the monster, it is in the list twice, which costOf's
    // difference between two pictures doesn't count double.
    const auto [draws, triangles] = costOf(fight);
    EXPECT_LE(draws, 50) << "the monster and its shield within the draw budget";
    EXPECT_LE(triangles, 150'000);
    // A budget is also met when nothing is drawn, so at least one draw must come from the fight.
    EXPECT_GT(draws, 0);
}

} // namespace
