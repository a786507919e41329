/*
 * Money passed to Evolve picks a tier from a table, and the boat's model and values must follow
 * it, whichever swap mode is used and even when a second change arrives in the middle of a swap.
 * The fixture records the power of each raised evolution event and reads the live model names from
 * the boat's children, so a test can compare what was announced with what is mounted. Tests run a
 * frame after creating the manager, then alternate Evolve with stepped time. The last test checks
 * the shipped boat table itself.
 */
#include "../CourseFixture.h"

#include "Project/Evolution/CpiBoat.h"
#include "Project/Evolution/EvolutionManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/storage/Resources.h"
#include "engine/voxel/VoxelModelAsset.h"
#include "engine/voxel/VoxelModel.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Boat = BoatsScriptableObject::Boat;

// The power goes into the root's name, so the mounted tier can be read from the boat's children.
// The Engine child is the part the player controller's animator is expected to point to.
std::shared_ptr<engine::Template> modelTemplate(int tier) {
    engine::ErrorContext errors(engine::ReadMode::Strict, "test boat model");
    auto model = engine::Template::parse(R"({"root": {"name": "Tier)" + std::to_string(tier) +
                                             R"(", "children": [{"name": "Engine"}]}})",
                                         errors);
    EXPECT_TRUE(model);
    return model;
}

// Derives every value from the power so that a swap is easy to verify: power 2 gives mass 3,
// cooldown 0.3, damage 3, lifetime 0.8 and camera offset (0, 2, -2).
Boat tier(int power, float minMoney, float maxMoney) {
    Boat boat;
    boat.power = power;
    boat.minMoney = minMoney;
    boat.maxMoney = maxMoney;
    boat.boat = modelTemplate(power);
    boat.mass = 1.0f + power;
    boat.runnerShootingCooldown = 0.4f - 0.05f * power;
    boat.runnerShootingDamage = 1.0f + power;
    boat.runnerProjectileLifeTime = 0.6f + 0.1f * power;
    boat.cameraOffset = glm::vec3(0, power, -power);
    return boat;
}

std::shared_ptr<BoatsScriptableObject> threeTiers() {
    auto table = std::make_shared<BoatsScriptableObject>();
    table->boats = {tier(0, 0, 39999.99f), tier(1, 40000, 79999.99f), tier(2, 80000, 1e12f)};
    return table;
}

class Evolution : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        // The event is static and the listener captures this fixture, so TearDown has to remove
        // it; otherwise the next test's events would call into a destroyed object.
        raised = EvolutionManager::evolutionEvent.add([this](const Boat& boat) { powers.push_back(boat.power); });
    }
    void TearDown() override {
        EvolutionManager::evolutionEvent.remove(raised);
        CourseFixture::TearDown();
    }

    EvolutionManager& addEvolution(EvolveMode mode) {
        // The boat comes first, and outside the batch below, so it is already in the world when
        // the manager is activated.
        shooter = &addBoat();
        engine::World::ActivationBatch batch(world);
        auto& manager = engine::GameObject::create("EvolutionManager").addComponent<EvolutionManager>();
        manager.evolveMode = mode;
        manager.boats = manager.boatsVariant = threeTiers();
        return manager;
    }

    // The boat's live models, by name.
    std::vector<std::string> models() const {
        std::vector<std::string> names;
        // A replaced model can still hang under the boat while it waits to be destroyed, so queued
        // ones are left out. The prefix test also skips other children such as the firing point.
        for (engine::Transform* child : shooter->transform().children())
            if (!child->gameObject().isDestroyQueued() && child->gameObject().name().rfind("Tier", 0) == 0)
                names.push_back(child->gameObject().name());
        return names;
    }

    RunnerShooter* shooter = nullptr;
    std::vector<int> powers;
    engine::ListenerId raised;
};

TEST(EvolutionTiers, TheFirstRangeHoldingTheMoneyWins) {
    BoatsScriptableObject table;
    // The first two ranges overlap between 50 and 100, and nothing covers 200 to 300. So 75 gives
    // power 0 because that row comes first, 100 and 200 show that the upper bound belongs to its
    // range, and 250 finds no tier and returns null.
    table.boats = {tier(0, 0, 100), tier(1, 50, 200), tier(2, 300, 400)};
    const struct {
        float money;
        int power; // −1: none
    } cases[] = {{0, 0}, {75, 0}, {100, 0}, {150, 1}, {200, 1}, {250, -1}, {400, 2}, {401, -1}};
    for (const auto& c : cases) {
        const Boat* found = EvolutionManager::TierFor(table, c.money);
        EXPECT_EQ(found ? found->power : -1, c.power) << "money " << c.money;
    }
}

TEST_F(Evolution, CrossingTwoBoundariesEvolvesTwiceWithTheTiersValues) {
    EvolutionManager& manager = addEvolution(EvolveMode::Normal);
    frames(1);
    manager.Evolve(24000);
    seconds(1);
    manager.Evolve(50000);
    seconds(1);
    manager.Evolve(90000);
    seconds(1);
    // The first Evolve mounts a tier too, so there are three events for two crossings.
    EXPECT_EQ(powers, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(models(), std::vector<std::string>{"Tier2"});
    EXPECT_EQ(manager.CurrentPower(), 2);
    EXPECT_FLOAT_EQ(shooter->shootCooldown, 0.3f);
    EXPECT_FLOAT_EQ(shooter->ProjectileDamage(), 3.0f);
    EXPECT_FLOAT_EQ(shooter->gameObject().getComponent<engine::Rigidbody>()->mass(), 3.0f);
    // The animator must point into the new model; left on the old one it would refer to an object
    // that is gone.
    EXPECT_EQ(PlayerController::Instance()->m_Animator.get(),
              &shooter->transform().find("Tier2")->find("Engine")->gameObject());
    // Money that stays in the tier, or falls outside every range, swaps nothing.
    manager.Evolve(95000);
    EXPECT_EQ(powers.size(), 3u);
}

TEST_F(Evolution, LosingMoneySwapsBackDown) {
    EvolutionManager& manager = addEvolution(EvolveMode::Normal);
    frames(1);
    manager.Evolve(90000);
    seconds(1);
    manager.Evolve(10000);
    seconds(1);
    // Tiers are not walked through one by one: 90000 goes straight to power 2, and 10000 straight
    // back to 0.
    EXPECT_EQ(powers, (std::vector<int>{2, 0}));
    EXPECT_EQ(models(), std::vector<std::string>{"Tier0"});
}

// Runs the same scenario once for each swap mode. The models here carry no CpiBoat, so the
// dissolve mode also has to cope with models that cannot dissolve.
class EvolutionDuringASwap : public Evolution, public ::testing::WithParamInterface<EvolveMode> {};

TEST_P(EvolutionDuringASwap, FinishesTheRunningSwapAndLeavesOneModel) {
    EvolutionManager& manager = addEvolution(GetParam());
    frames(1);
    manager.Evolve(24000);
    seconds(1);
    manager.Evolve(50000);
    frames(3); // the swap is under way
    // Three frames are 0.06 s, so this call arrives before the swap to power 1 has had time to
    // play out.
    manager.Evolve(90000);
    // At most one, not exactly one: between two models the boat may briefly have none.
    EXPECT_LE(models().size(), 1u);
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_LE(models().size(), 1u) << "frame " << i;
    }
    EXPECT_EQ(models(), std::vector<std::string>{"Tier2"});
    // The interrupted tier is still announced, so listeners see power 1 before power 2.
    EXPECT_EQ(powers, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(manager.Swapping());
    // The boat is back upright at the surface, its body free again.
    EXPECT_NEAR(shooter->transform().position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(shooter->transform().eulerAngles()), 0.0f, 0.5f);
    EXPECT_FALSE(shooter->gameObject().getComponent<engine::Rigidbody>()->isKinematic());
}

// Models that dissolve: a voxel hull under a CpiBoat.
class DissolvingEvolution : public Evolution {
protected:
    void SetUp() override {
        Evolution::SetUp();
        // The environment variable takes precedence over the path built in at compile time, so the
        // tests can run against another source folder.
        const char* root = std::getenv("WAKEFIRE_SOURCE_DIR");
        engine::Resources::setContentRoot(std::string(root ? root : WAKEFIRE_SOURCE_DIR) + "/content");
    }
    void TearDown() override {
        engine::Resources::setContentRoot({});
        Evolution::TearDown();
    }
    EvolutionManager& addDissolvingEvolution() {
        EvolutionManager& manager = addEvolution(EvolveMode::Dissolve);
        // Replaces the models before the first frame. The manager's two table fields share one
        // object, so the change reaches both.
        for (Boat& boat : manager.boats->boats) {
            engine::ErrorContext errors(engine::ReadMode::Strict, "dissolving boat model");
            boat.boat = engine::Template::parse(
                R"({"root": {"name": "Tier)" + std::to_string(boat.power) +
                    R"(", "components": [{"type": "CpiBoat"}], "children": [{"name": "Engine", "components": [
                       {"type": "VoxelModel", "model": "@models/brick.vox.json"}]}]}})",
                errors);
        }
        return manager;
    }
    // 0 means solid and larger values mean further dissolved. The -1 for a model that is not there
    // cannot be mistaken for a solid one.
    float dissolveOf(const char* model) {
        engine::Transform* found = shooter->transform().find(model);
        return found ? found->gameObject().getComponent<CpiBoat>()->Dissolve() : -1.0f;
    }
};

TEST_F(DissolvingEvolution, TheOldModelDissolvesAwayThenTheNewOneTurnsSolid) {
    EvolutionManager& manager = addDissolvingEvolution();
    // A second object with the same voxel model, outside the boat, to show whether dissolving
    // changes a material they share.
    engine::GameObject* bystander = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        bystander = &engine::GameObject::create("Brick");
        bystander->addComponent<engine::VoxelModel>().model =
            engine::AssetRegistry::load<engine::VoxelModelAsset>("@models/brick.vox.json");
    }
    frames(1);
    manager.Evolve(24000);
    EXPECT_NEAR(dissolveOf("Tier0"), 0.5f, 0.02f); // the first model fades in over 2 s
    // Just past the 2 s fade, so the next swap starts from a solid model.
    seconds(2.1);
    EXPECT_FLOAT_EQ(dissolveOf("Tier0"), 0.0f);

    manager.Evolve(50000);
    seconds(0.4);
    EXPECT_EQ(models(), std::vector<std::string>{"Tier0"});
    // The bounds leave room for the exact curve: after 0.4 s the old model is clearly dissolving,
    // yet still the one mounted.
    EXPECT_GT(dissolveOf("Tier0"), 0.15f);
    EXPECT_LT(dissolveOf("Tier0"), 0.4f);
    EXPECT_EQ(powers, std::vector<int>{0}); // the new boat comes once the old one is gone
    // This makes 0.85 s since the crossing. The hand-over has to fall between 0.4 and 0.85 s, and
    // the new model is still mostly unformed at this point.
    seconds(0.45);
    EXPECT_EQ(models(), std::vector<std::string>{"Tier1"});
    EXPECT_EQ(powers, (std::vector<int>{0, 1}));
    EXPECT_GT(dissolveOf("Tier1"), 0.35f);
    seconds(1.6);
    EXPECT_FLOAT_EQ(dissolveOf("Tier1"), 0.0f);
    // Only the boat dissolved: a voxel model of the same look kept its material.
    const auto& shared = bystander->getComponent<engine::MeshRenderer>()->sharedMaterials();
    ASSERT_FALSE(shared.empty());
    // The fallback of 0 means that a material without the property counts as solid too.
    EXPECT_FLOAT_EQ(shared.front()->getFloat(engine::materialProperty::dissolve, 0.0f), 0.0f);
}

TEST_F(DissolvingEvolution, ACrossingWhileTheOldModelDissolvesLeavesOneSolidModel) {
    EvolutionManager& manager = addDissolvingEvolution();
    frames(1);
    manager.Evolve(24000);
    seconds(2.1);
    manager.Evolve(50000);
    seconds(0.3);
    // Comes 0.3 s into the dissolve, while the first model is still on the boat and the second has
    // not been mounted.
    manager.Evolve(90000);
    // 150 frames are 3 s, enough for a full 2 s fade-in of the last model.
    for (int i = 0; i < 150; ++i) {
        frames(1);
        ASSERT_LE(models().size(), 1u) << "frame " << i;
    }
    EXPECT_EQ(models(), std::vector<std::string>{"Tier2"});
    EXPECT_EQ(powers, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(dissolveOf("Tier2"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, EvolutionDuringASwap,
                         ::testing::Values(EvolveMode::Normal, EvolveMode::DownUp, EvolveMode::Dissolve));

TEST_F(Evolution, NextBoatMoneyIsWhatTheNextTierStillNeedsAndZeroAtTheTop) {
    EvolutionManager& manager = addEvolution(EvolveMode::Normal);
    frames(1);
    EXPECT_FLOAT_EQ(manager.NextBoatMoney(), 0.0f); // no boat yet
    manager.Evolve(30000);
    // The next tier starts at 40000, so with 30000 there are 10000 to go. The answer is expected
    // at once, without a frame in between.
    EXPECT_FLOAT_EQ(manager.NextBoatMoney(), 10000.0f);
    manager.Evolve(100000);
    EXPECT_FLOAT_EQ(manager.NextBoatMoney(), 0.0f);
}

// The shipped table: eight tiers in order, ranges that follow each other, and models that carry
// the turning part and the firing point.
TEST(ShippedBoats, EightTiersFromRowboatToDreadnought) {
    const char* root = std::getenv("WAKEFIRE_SOURCE_DIR");
    engine::Resources::setContentRoot(std::string(root ? root : WAKEFIRE_SOURCE_DIR) + "/content");
    auto table = engine::AssetRegistry::load<BoatsScriptableObject>("@config/boats.json");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->boats.size(), 8u);
    EXPECT_EQ(table->boats.front().boatName, "Rowboat");
    EXPECT_EQ(table->boats.back().boatName, "Dreadnought");
    for (std::size_t i = 0; i < table->boats.size(); ++i) {
        const Boat& boat = table->boats[i];
        SCOPED_TRACE(boat.boatName);
        // The power doubles as the position in the table, so rows must stay in order without gaps.
        EXPECT_EQ(boat.power, static_cast<int>(i));
        EXPECT_LT(boat.minMoney, boat.maxMoney);
        if (i > 0) {
            // The tolerance allows for the small step between ranges, such as 39999.99 to 40000. A
            // larger gap would leave amounts of money that belong to no boat.
            EXPECT_NEAR(boat.minMoney, table->boats[i - 1].maxMoney, 0.02f);
            EXPECT_LT(boat.runnerShootingCooldown, table->boats[i - 1].runnerShootingCooldown);
            EXPECT_GT(boat.health, table->boats[i - 1].health);
        }
        ASSERT_TRUE(boat.boat);
        // A new world for each row, so every model is built and searched on its own and is gone
        // before the next one.
        engine::World world;
        engine::GameObject& model = engine::instantiate(boat.boat);
        engine::Transform* turning = model.transform().find("Engine");
        ASSERT_TRUE(turning);
        auto* voxels = turning->gameObject().getComponent<engine::VoxelModel>();
        ASSERT_TRUE(voxels && voxels->model);
        EXPECT_TRUE(voxels->model->data().findPoint("ShootingPosition"));
    }
    // The top range has to reach far enough that a rich player does not fall off the end of the
    // table.
    EXPECT_GE(table->boats.back().maxMoney, 1e11f);
    // The content root is shared by the whole process, and a plain TEST has no TearDown to restore
    // it.
    engine::Resources::setContentRoot({});
}

} // namespace
