// The multiplier ring on a real level scene, the first level's crab: a shot through the ring tears out
// far more of the monster than the same shot beside it, the next ring comes three seconds later at the
// next mark, and the marks used are still used when the game opens again.
#include "RunnerLevelFixture.h"

#include "BoatScriptable/MonsterScriptableObject.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Projectiles/Projectile.h"
#include "LevelEnd/ShotFeedback/MultiplierPosition.h"
#include "LevelEnd/ShotFeedback/ShootMultiplier.h"
#include "LevelEnd/ShotFeedback/ShootMultiplierManager.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"

#include <stdexcept>

namespace {

class FightExtras : public RunnerLevel {
protected:
    // The first level with the first monster, one of its marks used in an earlier run, the boat at the
    // shooting position and the ring hovering.
    void reachTheRing(const std::string& usedMark) {
        monsters = engine::AssetRegistry::load<MonsterScriptableObject>("config/monsters.json");
        ASSERT_TRUE(monsters && !monsters->monsters.empty());
        engine::SettingsStore::instance().setInt(usedMark, 1);
        ASSERT_NO_FATAL_FAILURE(load("VoxelLoader", "@templates/courses/calm_bay.json", 1, [&](auto& game) {
            game._monster = &monsters->monsters[0];
            game.monsterCount = static_cast<int>(monsters->monsters.size());
        }));
        ASSERT_NO_FATAL_FAILURE(startRun());
        feed.release(0);
        if (auto* body = boat().gameObject().getComponent<engine::Rigidbody>()) body->setPosition({0, 0, 322});
        boat().transform().setPosition({0, 0, 322});
        ASSERT_TRUE(runUntil([] { return sniper() && sniper()->State() == SniperStates::Ready; }, 12.0));
        ASSERT_TRUE(runUntil([] { return ring() != nullptr; }, 5.0)) << "a ring hovers once the monster stands";
    }
    static SniperController* sniper() { return engine::findObjectOfType<SniperController>(); }
    static ShootMultiplier* ring() {
        auto* manager = engine::findObjectOfType<ShootMultiplierManager>();
        ShootMultiplier* current = manager ? manager->Current() : nullptr;
        return current && current->gameObject().activeInHierarchy() && !current->complete ? current : nullptr;
    }
    static MultiplierPosition& mark(const std::string& name) {
        for (MultiplierPosition* mark : ShootMultiplierManager::Marks())
            if (mark->gameObject().name() == name) return *mark;
        throw std::runtime_error("no mark " + name);
    }
    // The monster's voxels blasted away so far.
    static int voxelsGone() {
        int gone = 0;
        for (Chunk* chunk : engine::findObjectsOfType<Chunk>())
            if (!chunk->shield)
                for (const auto& voxel : chunk->voxelData) gone += voxel.active ? 0 : 1;
        return gone;
    }
    // A shot from the scope towards `target`, as the sniper fires it; the voxels its blast took.
    int shootAt(glm::vec3 target) {
        SniperController& gun = *sniper();
        const glm::vec3 from = gun.ShootingCamera()->transform().position();
        engine::GameObject& shot = engine::instantiate(gun.projectile, from, engine::math::identity());
        Projectile& flight = *shot.getComponent<Projectile>();
        flight.aoe = gun.BoatCanonAOE();
        flight.chunkAoe = gun.chunkAoeMultiplier * gun.ChunkAOE();
        flight.sniper = &gun;
        flight.direction = glm::normalize(target - from);
        const int before = voxelsGone();
        int after = -1;
        const auto hit = Projectile::hitEvent.add([&](int) { after = voxelsGone(); });
        const bool met = runUntil([&] { return after >= 0; }, 3.0);
        Projectile::hitEvent.remove(hit);
        EXPECT_TRUE(met) << "the shot met the monster";
        return after - before;
    }

    std::shared_ptr<MonsterScriptableObject> monsters;
};

TEST_F(FightExtras, AShotThroughTheFirstLevelsRingBlastsFarMoreThanTheSameShotBesideItAndTheMarksStayUsed) {
    // The crab's marks 2 and 3 mirror each other: with mark 1 used, the first ring hovers at mark 2.
    ASSERT_NO_FATAL_FAILURE(reachTheRing("Crabzilla_Mark1"));
    const glm::vec3 left = mark("Crabzilla_Mark2").transform().position();
    const glm::vec3 right = mark("Crabzilla_Mark3").transform().position();
    ASSERT_EQ(ring()->transform().position(), left);
    EXPECT_EQ(ring()->LabelText(), "x15.0");

    const int plain = shootAt(right);
    ASSERT_TRUE(ring()) << "a shot beside the ring leaves it";
    int rings = 0;
    const auto ringHit = ShootMultiplier::ringHitEvent.add([&](float, glm::vec3) { ++rings; });
    const int powered = shootAt(left);
    ShootMultiplier::ringHitEvent.remove(ringHit);
    EXPECT_EQ(rings, 1);
    EXPECT_GT(plain, 0);
    EXPECT_GT(powered, ShootMultiplierManager::kFirstLevelFactor * plain)
        << "plain " << plain << ", through the ring " << powered;

    // The next ring: none for three seconds, then at the next mark not used.
    runFor(ShootMultiplier::kNextRingSeconds - 0.2);
    EXPECT_FALSE(ring());
    ASSERT_TRUE(runUntil([] { return ring() != nullptr; }, 0.4));
    EXPECT_EQ(ring()->transform().position(), right);

    // The game opens again: the store read back from its file still holds both uses.
    engine::SettingsStore::resetInstance();
    for (const auto& [name, used] : {std::pair{"Crabzilla_Mark1", true}, std::pair{"Crabzilla_Mark2", true},
                                     std::pair{"Crabzilla_Mark3", false}})
        EXPECT_EQ(engine::SettingsStore::instance().getInt(name, 0) == 1, used) << name;
    EXPECT_FALSE(engine::GameObject::create("Crabzilla_Mark2").addComponent<MultiplierPosition>().IsActive())
        << "a mark made after the restart reads its use";
}

} // namespace
