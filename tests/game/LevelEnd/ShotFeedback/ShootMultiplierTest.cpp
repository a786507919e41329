// The multiplier ring: where it goes, what it does to a shot, and the marks' use kept in the settings.
#include "../Reward/RewardFixture.h"

#include "BoatScriptable/MonsterScriptableObject.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Projectiles/Projectile.h"
#include "LevelEnd/ShotFeedback/MultiplierPosition.h"
#include "LevelEnd/ShotFeedback/ShootMultiplier.h"
#include "LevelEnd/ShotFeedback/ShootMultiplierManager.h"
#include "engine/content/ContentError.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TextMesh3D.h"
#include "engine/storage/SettingsStore.h"

#include <vector>

namespace {

// Plays the multiplier ring in a physics world against a monster with marks and shots made by
// hand. build() hangs the marks under the monster and hands the manager the ring template;
// StartMultiplier then puts a ring at an unused mark, and placed() reads back the one in play. A
// shot through the ring gains its factor and the mark is noted in the settings store, which later
// placements consult. The last test needs no world and checks a monster list's mark names
// directly.
constexpr const char* kRing = R"({ "root": { "name": "Ring", "layer": 14,
  "components": [ { "type": "ShootMultiplier", "layers": [13], "model": "#model" },
                  { "type": "SphereCollider", "radius": 3, "isTrigger": true } ],
  "children": [ { "id": "model", "name": "Model", "children": [
    { "name": "Label", "components": [ { "type": "TextMesh3D", "text": "x1.0" } ] } ] } ] } })";

class MultiplierRing : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        engine::PhysicsWorld::of(world);
        engine::ErrorContext errors(engine::ReadMode::Strict, "ring.json");
        ring = engine::Template::parse(kRing, errors);
        ASSERT_TRUE(ring) << errors.message();
    }
    // A standing monster with marks along x, and the level's ring manager.
    void build(int level, std::vector<const char*> marks) {
        playLevel(level);
        engine::World::ActivationBatch batch(world);
        engine::GameObject& root = engine::GameObject::create("Monster_Test");
        monster = &root.addComponent<Monster>();
        // Marks stand 20 apart in the order given, so the first is at (0, 10, 100) and the second
        // at (20, 10, 100); the tests tell by x which mark a ring took.
        float x = 0;
        for (const char* name : marks) {
            engine::GameObject& mark = child(root, name);
            mark.transform().setPosition({x, 10, 100});
            mark.addComponent<MultiplierPosition>();
            x += 20;
        }
        manager = &engine::GameObject::create("Multipliers").addComponent<ShootMultiplierManager>();
        manager->shootMultiplier = ring;
    }
    ShootMultiplier* placed() {
        // The manager may still hold a ring that is hidden or already complete, so both count here
        // as no ring, just like a null one.
        ShootMultiplier* current = manager->Current();
        return current && current->gameObject().activeInHierarchy() && !current->complete ? current : nullptr;
    }
    // A shot on the sniper's layer a little before `at`, flying at it along +z.
    Projectile& shotAt(glm::vec3 at) {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& shot = engine::GameObject::create("Shot");
        // This is the layer listed in the ring template's "layers"; the ring itself is on 14.
        shot.setLayer(13);
        // Five units short of the target on z, with the direction along +z, so the shot starts in
        // front of the ring's centre and flies into it.
        shot.transform().setPosition(at - glm::vec3(0, 0, 5));
        auto& projectile = shot.addComponent<Projectile>();
        projectile.direction = {0, 0, 1};
        projectile.aoe = 2;
        projectile.chunkAoe = 1;
        projectile.waterLevel = -100;
        return projectile;
    }
    // A mark with no entry reads as 0 and so as unused; only a stored 1 counts as used.
    static bool used(const char* mark) { return engine::SettingsStore::instance().getInt(mark, 0) == 1; }

    std::shared_ptr<engine::Template> ring;
    Monster* monster = nullptr;
    ShootMultiplierManager* manager = nullptr;
};

TEST_F(MultiplierRing, TheFirstLevelsRingReadsFifteenLaterOnesFive) {
    for (const auto& [level, label] : {std::pair{1, "x15.0"}, std::pair{2, "x5.0"}, std::pair{9, "x5.0"}}) {
        build(level, {"Mark_A"});
        frames(1);
        manager->StartMultiplier();
        ASSERT_TRUE(placed());
        EXPECT_EQ(placed()->LabelText(), label) << "level " << level;
        EXPECT_EQ(placed()->model->getComponentInChildren<engine::TextMesh3D>(true)->text, label);
        // Everything from this level goes before the next is built, since the next monster has a
        // mark of the same name. No shot is fired, so Mark_A stays unused and can serve all three
        // levels.
        engine::destroy(placed()->gameObject());
        engine::destroy(monster->gameObject());
        engine::destroy(manager->gameObject());
        frames(1);
    }
}

TEST_F(MultiplierRing, AShotThroughTheRingIsPoweredUpOnceAndTheNextRingComesThreeSecondsLaterAtTheNextMark) {
    build(1, {"Mark_A", "Mark_B"});
    frames(1);
    manager->StartMultiplier();
    ASSERT_TRUE(placed());
    // Copied by value, because both shots are aimed at this spot after the ring may have changed.
    const glm::vec3 at = placed()->transform().position();
    EXPECT_EQ(at, glm::vec3(0, 10, 100));
    frames(2); // the ring's collider is in the physics world

    // Two shots in the same step: only the first is powered up.
    Projectile& first = shotAt(at);
    Projectile& second = shotAt(at);
    frames(3);
    EXPECT_FLOAT_EQ(first.PowerFactor(), 15.0f);
    // The factor of 15 multiplies both radii that shotAt sets: 2 becomes 30 and chunkAoe 1 becomes
    // 15.
    EXPECT_FLOAT_EQ(first.aoe, 30.0f);
    EXPECT_FLOAT_EQ(first.chunkAoe, 15.0f);
    EXPECT_FLOAT_EQ(second.PowerFactor(), 1.0f);
    EXPECT_TRUE(used("Mark_A"));
    EXPECT_FALSE(used("Mark_B"));

    // The two waits bracket the three seconds: nothing may show after 2.8, and the ring must be
    // there after 3.2.
    seconds(2.8);
    EXPECT_FALSE(placed()) << "no ring during the three seconds";
    seconds(0.4);
    ASSERT_TRUE(placed());
    EXPECT_EQ(placed()->transform().position(), glm::vec3(20, 10, 100));
}

TEST_F(MultiplierRing, MarksUsedInAnEarlierRunAreSkippedAndWithAllUsedNoRingShows) {
    // Written before the monster and manager exist, as an earlier run would have left it.
    engine::SettingsStore::instance().setInt("Mark_A", 1);
    build(2, {"Mark_A", "Mark_B"});
    frames(1);
    manager->StartMultiplier();
    ASSERT_TRUE(placed());
    EXPECT_EQ(placed()->transform().position(), glm::vec3(20, 10, 100));
    // Marks Mark_B as used without a projectile. With Mark_A set above, no mark is left for the
    // next StartMultiplier.
    placed()->position->Shot();
    engine::destroy(placed()->gameObject());
    frames(1);
    manager->StartMultiplier();
    EXPECT_FALSE(placed());
    // placed() is also null for a hidden ring, so this search makes sure that no ring object
    // exists at all.
    EXPECT_TRUE(engine::findObjectsOfType<ShootMultiplier>(true).empty()) << "no ring left waiting";
}

TEST_F(MultiplierRing, MarksOutsideTheStandingMonsterAreNotUsed) {
    build(2, {});
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& setUp = engine::GameObject::create("LeftoverSetUp");
        // This mark is in the world but under another root, while the monster has none of its own,
        // so a manager that looked through the whole world would wrongly place a ring here.
        child(setUp, "Mark_Leftover").addComponent<MultiplierPosition>();
    }
    frames(1);
    manager->StartMultiplier();
    EXPECT_FALSE(placed());
}

TEST(MonsterList, TwoSetUpsWithTheSameMarkNameAreRefused) {
    engine::ErrorContext errors(engine::ReadMode::Strict, "setups.json");
    auto setUp = [&](const char* mark) {
        return engine::Template::parse(std::string(R"({ "root": { "name": "SetUp", "children": [
            { "name": ")") + mark + R"(", "components": [ { "type": "MultiplierPosition" } ] } ] } })",
                                       errors);
    };
    MonsterScriptableObject list;
    list.monsters.resize(2);
    list.monsters[0].voxelLoader = setUp("Crab_Mark1");
    list.monsters[1].voxelLoader = setUp("Kraken_Mark1");
    ASSERT_TRUE(list.monsters[0].voxelLoader && list.monsters[1].voxelLoader) << errors.message();
    // Distinct names must pass first; otherwise a check that refused every list would satisfy the
    // test below.
    EXPECT_NO_THROW(list.CheckMarkNames());
    list.monsters[1].voxelLoader = setUp("Crab_Mark1");
    try {
        list.CheckMarkNames();
        // Reached only if nothing was thrown. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "a shared mark name was accepted";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("'Crab_Mark1'"), std::string::npos) << error.what();
    }
}

} // namespace
