/*
 * A Paddle must turn its object steadily about x, one full circle every two seconds, which is read
 * from the local rotation at several moments.
 */
#include "../CourseFixture.h"

#include "Project/Evolution/Paddle.h"

#include <glm/gtc/quaternion.hpp>

namespace {

class PaddleTest : public CourseFixture {};

// How far the oar has paddleTurned about its x axis, 0..360.
float paddleTurned(const engine::Transform& oar) {
    // Follows the turned up vector: a quarter turn gives (0, 0, 1) and 90, three quarters give (0,
    // 0, -1) and -90, which becomes 270.
    const glm::vec3 up = oar.localRotation() * glm::vec3(0, 1, 0);
    float degrees = glm::degrees(std::atan2(up.z, up.y));
    return degrees < 0 ? degrees + 360.0f : degrees;
}

TEST_F(PaddleTest, TurnsOnceAboutItsXAxisEveryTwoSecondsForAsLongAsItLives) {
    engine::GameObject* oar = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        oar = &engine::GameObject::create("Oar");
        oar->addComponent<Paddle>();
    }
    frames(1);
    seconds(0.5);
    // One frame turns 3.6 degrees, so the tolerance of 4 absorbs the extra frame run first.
    EXPECT_NEAR(paddleTurned(oar->transform()), 90.0f, 4.0f);
    seconds(1.0);
    EXPECT_NEAR(paddleTurned(oar->transform()), 270.0f, 4.0f);
    seconds(2.0); // a whole turn later, still turning
    EXPECT_NEAR(paddleTurned(oar->transform()), 270.0f, 4.0f);
    const glm::vec3 axis = glm::axis(oar->transform().localRotation());
    EXPECT_NEAR(std::abs(axis.x), 1.0f, 1e-3f);
}

} // namespace
