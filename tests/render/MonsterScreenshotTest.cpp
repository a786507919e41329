// Each shipped monster in the fight area of the level scene, seen from where the boat stops to shoot:
// whole, then after a volley has knocked chunks off its front. WAKEFIRE_KEEP_SCREENSHOTS=DIR keeps
// the frames (monster_<name>.png, monster_<name>_broken.png).
#include "RenderFixture.h"
#include "support/GameHolder.h"

#include "BoatScriptable/MonsterScriptableObject.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Monster/QuantityBar.h"
#include "Quirn/State/GameManager.h"
#include "Runner/Camera/CameraManager.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace {

using engine::testing::RenderTest;

class MonsterScreenshot : public RenderTest, public ::testing::WithParamInterface<int> {
protected:
    void setUpScene() override {
        useScratchDataFolder("monster-shot", false);
        world().setSceneSource(std::make_shared<engine::ContentSceneSource>());
        monsters = engine::AssetRegistry::load<MonsterScriptableObject>("config/monsters.json");
        ASSERT_TRUE(monsters);
        ASSERT_LT(GetParam(), static_cast<int>(monsters->monsters.size()));
        test_support::createGameManager(world());
    }
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) world().frame(1.0 / 60.0);
    }
    // The main camera where the sniper's camera stands, looking at the monster.
    void lookFromTheShootingPosition() {
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        if (auto* follow = camera->gameObject().getComponent<CameraManager>()) follow->setEnabled(false);
        camera->transform().setPosition({0, 15, 306});
        camera->transform().lookAt(glm::vec3(0, 18, 400));
        camera->fieldOfView = 60;
        // The fight comes after the run: the runner's start screen is long gone.
        if (engine::GameObject* startScreen = engine::GameObject::find("StartScreen")) startScreen->setActive(false);
    }

    std::shared_ptr<MonsterScriptableObject> monsters;
};

TEST_P(MonsterScreenshot, TheMonsterStandsInTheFightAreaAndLosesChunksToAVolley) {
    auto& entry = monsters->monsters[static_cast<std::size_t>(GetParam())];
    Quirn::Common::GameManager::Instance()->_monster = &entry;
    Quirn::Common::GameManager::Instance()->monsterCount = static_cast<int>(monsters->monsters.size());
    ASSERT_TRUE(world().loadSceneNow("VoxelLoader"));
    play(3.0); // the monster builds and the level's mask opens
    Monster* monster = engine::findObjectOfType<Monster>();
    ASSERT_NE(monster, nullptr);
    lookFromTheShootingPosition();
    play(0.1);
    const engine::Bitmap whole = frame(2);
    ASSERT_FALSE(whole.empty());
    keepScreenshot(whole, "monster_" + entry.fileName + ".png");

    // The monster fills the middle of the view: its pixels differ from the same view without it. A
    // shield wall before it is left out of both, so that what counts is the monster's own size.
    for (Chunk* chunk : engine::findObjectsOfType<Chunk>())
        if (chunk->shield)
            if (auto* renderer = chunk->gameObject().getComponent<engine::Renderer>()) renderer->setEnabled(false);
    const engine::Bitmap unshielded = frame(2);
    for (auto* renderer : monster->gameObject().getComponentsInChildren<engine::Renderer>()) renderer->setEnabled(false);
    const auto empty = render().renderToImage(2);
    for (auto* renderer : monster->gameObject().getComponentsInChildren<engine::Renderer>()) renderer->setEnabled(true);
    ASSERT_TRUE(empty);
    int covered = 0;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x) {
            const std::uint8_t *a = unshielded.at(x, y), *b = empty->at(x, y);
            covered += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
        }
    EXPECT_GT(covered, whole.width * whole.height / 12) << "the monster is big on screen";

    // A volley: three blasts on its front, each hitting every chunk within reach.
    const std::vector<Chunk*> chunks = engine::findObjectsOfType<Chunk>();
    const int before = static_cast<int>(chunks.size());
    for (const glm::vec3 at : {glm::vec3(-8, 14, 390), glm::vec3(6, 20, 390), glm::vec3(0, 8, 388)}) {
        Chunk* nearest = nullptr;
        for (Chunk* chunk : chunks)
            if (!nearest || glm::distance(chunk->transform().position(), at) < glm::distance(nearest->transform().position(), at))
                nearest = chunk;
        const glm::vec3 hit = nearest->transform().position();
        for (Chunk* chunk : chunks)
            if (glm::distance(chunk->transform().position(), hit) < 5.5f) chunk->DestroyVoxel(hit, 3.0f);
    }
    play(1.4); // the chunks fly, the volley is reported
    const engine::Bitmap broken = frame(2);
    keepScreenshot(broken, "monster_" + entry.fileName + "_broken.png");
    int flying = 0;
    for (Chunk* chunk : engine::findObjectsOfType<Chunk>()) flying += chunk->activated;
    EXPECT_GT(flying, 5) << "chunks broke away";
    EXPECT_LE(flying, before);
    ASSERT_TRUE(monster->healthBar);
    EXPECT_LT(monster->healthBar->getComponent<QuantityBar>()->Quantity(), 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, MonsterScreenshot, ::testing::Values(0, 1, 2, 3, 4, 5),
                         [](const auto& info) { return "Monster" + std::to_string(info.param); });

} // namespace
