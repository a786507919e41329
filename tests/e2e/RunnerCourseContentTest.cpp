// What every shipped course holds and where it stands, checked on the built templates.
#include "LevelEnd/Setup/LevelMapper.h"
#include "Project/Ammo/AmmoBucket.h"
#include "Project/Ammo/AmmoPackBase.h"
#include "Project/Course/CoinPickup.h"
#include "Project/Gates/AmmoBucketUpgradeGate.h"
#include "Project/Gates/Gate.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/RenderSetup.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kBoatReach = 5.0f;      // PlayerController keeps the boat's centre within this
constexpr float kHullHalfWidth = 1.2f;  // half the speedboat's hull

// The tutorial course and every course the level mapper lists.
std::vector<std::string> shippedCourses() {
    // Put in by hand, as the mapper's list is expected not to hold it.
    std::vector<std::string> courses{"@templates/courses/tutorial.json"};
    engine::World world;
    world.setSceneSource(std::make_shared<engine::ContentSceneSource>());
    EXPECT_TRUE(world.loadSceneNow("TransitionSceneCube")); // built, not started: the mapper has not acted
    // With no mapper in the scene the list ends at the tutorial, and the test that wants at least
    // six courses fails.
    if (LevelMapper* mapper = engine::findObjectOfType<LevelMapper>(true))
        for (const LevelMap& level : mapper->levels) courses.push_back("@" + level.levelPrefab->path());
    return courses;
}

// Builds one course alone, without a level scene around it, and lets one frame pass so that the
// checks see its pieces after their first update.
class ShippedCourse : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("wakefire-courses-" + std::to_string(::getpid()));
        engine::DataFolder::set(folder);
        engine::installRenderSystems(world, nullptr);
        world.setSceneSource(std::make_shared<engine::ContentSceneSource>());
        auto course = engine::Template::load(GetParam());
        ASSERT_TRUE(course);
        {
            // The batch lasts until the end of this block, so it spans the building of the whole
            // course.
            engine::World::ActivationBatch batch(world);
            root = &engine::instantiate(course);
        }
        world.frame(1.0 / 60.0);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    engine::GameObject& child(const char* name) const {
        engine::Transform* found = root->transform().find(name);
        EXPECT_NE(found, nullptr) << name;
        return found->gameObject();
    }

    std::filesystem::path folder;
    engine::World world;
    engine::GameObject* root = nullptr;
};

TEST(ShippedCourses, TheMapperListsAtLeastFiveRegularCoursesAndNotTheTutorial) {
    const std::vector<std::string> courses = shippedCourses();
    // A course listed twice, or the tutorial turning up in the mapper's list, makes the set
    // smaller than the list.
    const std::set<std::string> distinct(courses.begin(), courses.end());
    EXPECT_EQ(distinct.size(), courses.size());
    EXPECT_GE(courses.size(), 6u); // the tutorial and five or more in the list
}

TEST_P(ShippedCourse, NothingAtTheEdgesStandsWhereTheHullReaches) {
    // 5.0 + 1.2 = 6.2: how far from the centre line the side of the hull can get.
    const float clear = kBoatReach + kHullHalfWidth;
    int checked = 0;
    for (engine::Renderer* renderer : child("Banks").getComponentsInChildren<engine::Renderer>()) {
        const engine::Bounds bounds = renderer->worldBounds();
        // The edge nearer the centre line, whichever bank the object is on: from x -9 to -7 gives
        // 7, which clears 6.2. For an object lying across the centre the figure misleads, since
        // -10 to 8 would give 8, so that case is tested separately.
        const float inner = std::min(std::abs(bounds.min().x), std::abs(bounds.max().x));
        const bool straddles = bounds.min().x < 0 && bounds.max().x > 0;
        EXPECT_FALSE(straddles) << renderer->gameObject().name();
        EXPECT_GT(inner, clear) << renderer->gameObject().name() << " at z " << renderer->transform().position().z;
        ++checked;
    }
    // Without this, a course with few or no bank objects would pass having checked nothing.
    EXPECT_GT(checked, 20);
}

TEST_P(ShippedCourse, EveryCoinIsCaughtAcrossTheSameWidth) {
    std::vector<CoinPickup*> coins = root->getComponentsInChildren<CoinPickup>();
    ASSERT_FALSE(coins.empty());
    std::set<float> spins;
    for (CoinPickup* coin : coins) {
        const auto* box = coin->gameObject().getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // Extents are half sizes, so each coin is caught over 1.6 units. The box must measure the
        // same whatever way the coin faces, so the turn belongs on the model and not on the object
        // with the collider.
        EXPECT_NEAR(box->bounds().extents.x, 0.8f, 1e-3f) << "coin at z " << coin->transform().position().z;
        // Rounded to whole degrees, so that float noise does not pass for a different angle.
        if (coin->model) spins.insert(std::round(coin->model->transform().localEulerAngles().y));
    }
    EXPECT_GT(spins.size(), 1u); // the models still turn from coin to coin
}

TEST_P(ShippedCourse, GatesSideBySidePairUpAndNoPairSpansTwoRows) {
    for (Gate* gate : root->getComponentsInChildren<Gate>()) {
        // Bucket upgrade gates are left out, and a gate standing alone has no twin to compare.
        if (dynamic_cast<AmmoBucketUpgradeGate*>(gate) || !gate->twinGate) continue;
        EXPECT_NEAR(gate->twinGate->transform().position().z, gate->transform().position().z, 0.01f);
        // The link has to run both ways. If A named B as its twin while B named C, this fails for
        // A.
        EXPECT_EQ(gate->twinGate->twinGate.get(), gate);
    }
}

TEST_P(ShippedCourse, PacksComeBeforeEachBucketAndEveryBucketHasItsThreeGates) {
    const auto buckets = root->getComponentsInChildren<AmmoBucket>();
    ASSERT_FALSE(buckets.empty());
    const float firstBucket = buckets.front()->transform().position().z;
    int packsBefore = 0;
    for (AmmoPackBase* place : root->getComponentsInChildren<AmmoPackBase>()) {
        EXPECT_EQ(place->ammoPacks.size(), 3u); // one pack per upgrade level
        // Adds 1 for a place that lies before the first bucket in the list and 0 otherwise. Places
        // are counted, not packs, since each holds three packs for its upgrade levels.
        packsBefore += place->transform().position().z < firstBucket;
    }
    EXPECT_GE(packsBefore, 2);
    for (AmmoBucket* bucket : buckets) EXPECT_EQ(bucket->ammoBucketUpgradeGates.size(), 3u);
}

// googletest calls `shippedCourses` when it registers the tests, before any of them runs. That is
// why the function builds a world of its own and does not lean on the fixture.
INSTANTIATE_TEST_SUITE_P(Content, ShippedCourse, ::testing::ValuesIn(shippedCourses()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The file's stem names the test: "@templates/courses/calm_bay.json"
                             // becomes "calm_bay". Two courses with the same stem would clash, as
                             // test names must be unique.
                             std::string name = std::filesystem::path(info.param).stem().string();
                             // googletest accepts only letters, digits and underscores here. The
                             // cast is needed because `isalnum` is undefined for negative char
                             // values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
