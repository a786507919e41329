// The fight as a player sees it at phone size: the scope on the monster, a shot's burst on it, and
// the monster's fireball coming back.
// WAKEFIRE_KEEP_SCREENSHOTS=<folder> keeps the PNGs.
#include "FightSceneFixture.h"

#include "LevelEnd/Attacks/MonsterAttackAbility.h"
#include "LevelEnd/Attacks/MonsterProjectile.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Projectiles/Projectile.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

class FightScreenshot : public FightScene {
protected:
    void setUpScene() override {
        setUpFight("fight-shot");
        load(2, 0);
    }

    // Pixels that differ between two frames, over the whole image or the middle third.
    static int changedPixels(const engine::Bitmap& a, const engine::Bitmap& b, bool middleOnly = false) {
        int changed = 0;
        const int x0 = middleOnly ? a.width / 3 : 0, x1 = middleOnly ? 2 * a.width / 3 : a.width;
        const int y0 = middleOnly ? a.height / 3 : 0, y1 = middleOnly ? 2 * a.height / 3 : a.height;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t *p = a.at(x, y), *q = b.at(x, y);
                changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40;
            }
        return changed;
    }
};

TEST_F(FightScreenshot, TheScopeAimsAtTheMonsterAShotBurstsOnItAndTheFireballIsSeenComing) {
    ASSERT_NO_FATAL_FAILURE(reachTheScope());
    const engine::Bitmap ready = frame(2);
    keepScreenshot(ready, "fight_ready.png");

    int hits = 0;
    // The listener refers to a local counter, so its id is kept to remove it once the burst has
    // been captured.
    const auto id = Projectile::hitEvent.add([&](int) { ++hits; });
    SniperController& sniper = *engine::findObjectOfType<SniperController>();
    glm::vec2 finger{kWidth * 0.5f, kHeight * 0.5f};
    feed.press(0, finger);
    ASSERT_TRUE(playUntil([&] { return sniper.State() == SniperStates::SniperView; }, 2.0));
    // Drag the aim onto the middle of the monster's chunks, as a finger would.
    glm::vec3 middle{0.0f};
    int count = 0;
    // The comma keeps the sum and the count in one loop body; their quotient is the mean position
    // of the chunks.
    for (Chunk* chunk : engine::findObjectsOfType<Chunk>()) middle += chunk->transform().position(), ++count;
    ASSERT_GT(count, 0);
    middle /= static_cast<float>(count);
    const glm::vec3 eye = sniper.ShootingCamera()->transform().position();
    const glm::vec3 way = glm::normalize(middle - eye);
    // Turns the direction into degrees of yaw and pitch, 57.29578 being 180 / pi. Straight along
    // +z gives 0 and 0; (0.5, 0, 0.866) gives a yaw of 30.
    const glm::vec2 want{std::atan2(way.x, way.z) * 57.29578f, std::asin(way.y) * 57.29578f};
    // A feedback loop: each step measures the angle still missing from the current aim, so an
    // error in one drag is made up by the next.
    each = [&] {
        // A full image width of drag stands for 0.55 * 80 = 44 degrees of yaw or 0.55 * 70 = 38.5
        // of pitch; both axes are scaled by the width. With 22 degrees of yaw missing, the drag is
        // half the width before the limit below.
        glm::vec2 drag{(want.x - sniper.AimYaw()) / (0.55f * 80.0f) * kWidth, (want.y - sniper.AimPitch()) / (0.55f * 70.0f) * kWidth};
        // At most 30 pixels a step, keeping the direction, so a long way is spread over several
        // frames.
        if (glm::length(drag) > 30.0f) drag *= 30.0f / glm::length(drag);
        // Close to the target a one-pixel sideways nudge replaces the drag, so the finger keeps
        // moving.
        if (glm::length(drag) < 1.0f) drag = {(time * 60.0 - std::floor(time * 60.0)) < 0.5 ? 1.0f : -1.0f, 0.0f};
        finger += drag;
        feed.move(0, finger);
    };
    playUntil([] { return false; }, 0.8);
    // The hook refers to locals of this test, while the member outlives them. Clearing it also
    // holds the finger still for the picture.
    each = nullptr;
    const engine::Bitmap aiming = frame(2);
    keepScreenshot(aiming, "fight_aiming.png");
    // The reticle: what the frame loses when the scope overlay is hidden.
    ASSERT_TRUE(sniper.sniperUI);
    sniper.sniperUI->setActive(false);
    // No step runs between hiding the overlay and this render, so the scene stands still and the
    // overlay is what differs.
    const auto bare = render().renderToImage(2);
    sniper.sniperUI->setActive(true);
    ASSERT_TRUE(bare);
    EXPECT_GT(changedPixels(aiming, *bare, true), 600) << "the scope's reticle is on screen";

    // Lifting the finger fires the shot; the hit counter then tells when it lands.
    feed.release(0);
    ASSERT_TRUE(playUntil([&] { return hits > 0; }, 3.0)) << "the shot met the monster";
    playUntil([] { return false; }, 0.1); // the burst opens
    const engine::Bitmap burst = frame(2);
    keepScreenshot(burst, "fight_volley.png");
    Projectile::hitEvent.remove(id);
    EXPECT_GT(changedPixels(burst, ready), 2000) << "the burst and the broken chunks show";

    // The monster answers: its fireball is on screen, bright, on its way to the boat.
    int launched = 0;
    const auto launches = MonsterAttackAbility::attackEvent.add([&] { ++launched; });
    ASSERT_TRUE(playUntil([&] { return launched > 0; }, 3.0));
    MonsterAttackAbility::attackEvent.remove(launches);
    // Gives the fireball time to leave the monster and come nearer, while it is still in flight.
    playUntil([] { return false; }, 0.6);
    MonsterProjectile* fireball = engine::findObjectOfType<MonsterProjectile>();
    ASSERT_NE(fireball, nullptr);
    const engine::Bitmap coming = frame(2);
    keepScreenshot(coming, "fight_fireball.png");
    const glm::vec3 seen = sniper.ShootingCamera()->worldToViewportPoint(fireball->transform().position());
    // A positive z means in front of the camera. Without this check, a point behind it could still
    // project into the picture.
    EXPECT_GT(seen.z, 0.0f);
    EXPECT_TRUE(seen.x > 0.05f && seen.x < 0.95f && seen.y > 0.05f && seen.y < 0.95f) << seen.x << " " << seen.y;
    // Its glow: bright warm pixels around where it is.
    int warm = 0;
    // The viewport's y grows upwards while image rows count down from the top, hence 1 - y: at
    // 0.75 in an image 1000 high, the row is 250.
    const int cx = static_cast<int>(seen.x * coming.width), cy = static_cast<int>((1.0f - seen.y) * coming.height);
    for (int y = std::max(0, cy - 40); y < std::min(coming.height, cy + 40); ++y)
        for (int x = std::max(0, cx - 40); x < std::min(coming.width, cx + 40); ++x) {
            const std::uint8_t* p = coming.at(x, y);
            // Strong red and fair green with little blue is orange to yellow; the limit on blue
            // keeps white spray and pale sky out. More than 100 of at most 80 * 80 = 6400 pixels
            // must match.
            warm += p[0] > 220 && p[1] > 120 && p[2] < 120;
        }
    EXPECT_GT(warm, 100) << "the fireball glows";
}

} // namespace
