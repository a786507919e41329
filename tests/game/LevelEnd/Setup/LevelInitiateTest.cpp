// Placing the chosen runner course in the level scene: by the scene's offset alone, or, for a course
// whose root has a LevelPrefab, with its row of finish cubes and its own shift forward.
#include "LevelEnd/Setup/LevelInitiate.h"
#include "support/GameHolder.h"

#include "engine/content/ErrorContext.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using Quirn::Common::GameManager;

// The components text is pasted between the array's brackets, so an empty string gives a course
// without components. The root starts at z = 5 rather than 0, which lets the tests tell a shift of
// the course's own position from one that overwrites it.
std::shared_ptr<engine::Template> courseTemplate(const std::string& components) {
    engine::ErrorContext errors(engine::ReadMode::Strict, "course-test.json");
    auto made = engine::Template::parse(R"({ "root": { "name": "Course", "position": [0, 0, 5], "components": [)" +
                                            components + "] } }",
                                        errors);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return one.
    EXPECT_TRUE(made) << errors.message();
    return made;
}

class CoursePlacement : public ::testing::Test {
protected:
    // The manager instance is static, so it is cleared on both sides of a test and no course
    // carries over.
    void SetUp() override { GameManager::instance.reset(); }
    void TearDown() override { GameManager::instance.reset(); }

    engine::GameObject* place(const std::shared_ptr<engine::Template>& course) {
        // The course is handed over through the game manager, so it must be there before the frame
        // below runs the placement.
        test_support::createGameManager(world).levelPrefab = course;
        LevelInitiate* initiate = nullptr;
        {
            engine::World::ActivationBatch batch(world);
            initiate = &engine::GameObject::create("LevelInitiate").addComponent<LevelInitiate>();
            initiate->levelZOffset = 20.0f;
        }
        // Placement happens by the end of this first frame, which is why Level() is asked only
        // afterwards.
        world.frame(1.0 / 60);
        return initiate->Level();
    }

    engine::World world;
};

TEST_F(CoursePlacement, APlainCourseIsPlacedByTheScenesOffsetAlone) {
    engine::GameObject* course = place(courseTemplate(""));
    ASSERT_NE(course, nullptr);
    EXPECT_FLOAT_EQ(course->transform().position().z, 5.0f - 20.0f);
    EXPECT_TRUE(course->transform().children().empty()) << "no cube row";
}

TEST_F(CoursePlacement, ACourseWithALevelPrefabGetsItsCubeRowAndMovesOnByItsOwnOffset) {
    engine::GameObject* course = place(courseTemplate(R"({ "type": "LevelPrefab", "extraLevelOffset": 7,
        "cubes": "@templates/fight/splash.json", "cubesPosition": 300 })"));
    ASSERT_NE(course, nullptr);
    // The two offsets have opposite signs: the scene's 20 is taken away and the course's 7 added,
    // so 5 - 20 + 7 = -8.
    EXPECT_FLOAT_EQ(course->transform().position().z, 5.0f - 20.0f + 7.0f);
    ASSERT_EQ(course->transform().children().size(), 1u);
    const engine::Transform& row = *course->transform().children().front();
    EXPECT_FLOAT_EQ(row.localPosition().z, 300.0f) << "the row stands where the course says, along it";
}

} // namespace
