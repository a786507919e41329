/*
 * Checks how a camera turns world points into screen points and rays and back, which camera counts
 * as main, the order cameras come in, and the frustum's box test. Pixel results depend on the
 * screen size given to Input beforehand: 540 by 960 in the fixture, which puts the centre at (270,
 * 480), and 100 by 100 for the frustum. Cameras look along their forward axis, and a screen
 * point's z is the distance along it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Input::setScreenSize(540, 960); }
    Camera& addCamera(const char* name, glm::vec3 position, glm::vec3 target) {
        GameObject& object = GameObject::create(name);
        // The position is set before lookAt, because the direction to the target depends on where
        // the object stands.
        object.transform().setPosition(position);
        object.transform().lookAt(target);
        return object.addComponent<Camera>();
    }
    World world_;
};

TEST_F(CameraTest, ScreenCentreRayGoesAlongForwardFromTheNearPlane) {
    Camera& camera = addCamera("Camera", {1, 2, 3}, {1, 2, 10});
    const Ray ray = camera.screenPointToRay({270, 480});
    EXPECT_NEAR(glm::distance(ray.direction, glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    // The camera looks along +z from z = 3, so the near plane adds its whole distance to z and
    // leaves x and y alone.
    EXPECT_NEAR(glm::distance(ray.origin, glm::vec3(1, 2, 3 + camera.nearClipPlane)), 0.0f, 1e-3f);
}

TEST_F(CameraTest, LeftHandedScreenPlacement) {
    // Looking along +z with y up, +x is on the right of the screen and +y at the top.
    Camera& camera = addCamera("Camera", {0, 0, 0}, {0, 0, 1});
    const glm::vec3 right = camera.worldToScreenPoint({1, 0, 5});
    const glm::vec3 up = camera.worldToScreenPoint({0, 1, 5});
    EXPECT_GT(right.x, 270.0f);
    EXPECT_NEAR(right.y, 480.0f, 1e-3f);
    // Screen y grows upwards from the bottom edge, so a point above the axis lands beyond 480.
    EXPECT_GT(up.y, 480.0f);
    EXPECT_NEAR(right.z, 5.0f, 1e-4f) << "z is the distance along forward";
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Camera& camera = addCamera("Camera", {3, 8, -10}, {0, 0, 5});
    camera.fieldOfView = 50;
    const glm::vec3 points[] = {{0, 0, 5}, {-4, 2, 12}, {6, -1, 30}, {3, 8, 0}};
    for (const glm::vec3& world : points) {
        const glm::vec3 screen = camera.worldToScreenPoint(world);
        // The z kept in the screen point picks out one position along the ray. Without it the way
        // back would be ambiguous, which is why the ray check below only compares directions.
        EXPECT_NEAR(glm::distance(camera.screenToWorldPoint(screen), world), 0.0f, 1e-3f) << world.x;
        const Ray ray = camera.screenPointToRay(glm::vec2(screen));
        const glm::vec3 toPoint = glm::normalize(world - ray.origin);
        EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-5f) << "the ray passes through the point";
    }
}

TEST_F(CameraTest, ViewportRectLimitsThePixelsACameraCovers) {
    Camera& camera = addCamera("Camera", {0, 0, 0}, {0, 0, 1});
    // Values are fractions of the screen as x, y, width and height. This is the right half: 270
    // pixels wide starting at 270, so its centre is 270 + 135 = 405.
    camera.viewportRect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(camera.pixelSize(), glm::vec2(270, 960));
    EXPECT_NEAR(camera.worldToScreenPoint({0, 0, 5}).x, 405.0f, 1e-3f);
    EXPECT_NEAR(camera.screenPointToRay({405, 480}).direction.z, 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& untagged = addCamera("Other", {}, {0, 0, 1});
    Camera& first = addCamera("First", {}, {0, 0, 1});
    Camera& second = addCamera("Second", {}, {0, 0, 1});
    first.gameObject().setTag("MainCamera");
    second.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &first);
    // Disabling the component and deactivating its object both take a camera out of the running,
    // and enabling the first one again gives it back its place ahead of the second.
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first.setEnabled(true);
    EXPECT_EQ(Camera::main(), &first);
    (void)untagged;
}

TEST_F(CameraTest, AllCamerasComeInDepthOrder) {
    Camera& a = addCamera("A", {}, {0, 0, 1});
    Camera& b = addCamera("B", {}, {0, 0, 1});
    Camera& c = addCamera("C", {}, {0, 0, 1});
    a.depth = 2;
    b.depth = -1;
    c.depth = 2;
    // The lowest depth comes first. Cameras a and c tie at 2 and keep the order they were created
    // in.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&b, &a, &c}));
}

TEST(Frustum, KeepsBoxesThatTouchTheViewAndDropsTheRest) {
    Input::setScreenSize(100, 100);
    World world;
    GameObject& object = GameObject::create("Camera");
    Camera& camera = object.addComponent<Camera>();
    camera.fieldOfView = 90;
    camera.farClipPlane = 100;
    const Frustum frustum = Frustum::fromMatrix(camera.viewProjection());
    struct Case {
        glm::vec3 center;
        bool visible;
    };
    // With 90 degrees on a square screen the view reaches as far sideways as it is deep, so x = 10
    // is the edge at z = 10. Taking extents as half sizes, the box at 10.5 starts at 9.5 and is
    // kept. Past the far plane at 100, the box at 100.5 starts at 99.5 and is kept, while the one
    // at 102 starts at 101 and is dropped.
    const Case cases[] = {{{0, 0, 10}, true},  {{0, 0, -10}, false}, {{30, 0, 10}, false},
                          {{10.5f, 0, 10}, true}, {{0, 0, 100.5f}, true}, {{0, 0, 102}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(frustum.intersects({c.center, glm::vec3(1.0f)}), c.visible) << c.center.x << "," << c.center.z;
}

} // namespace
} // namespace engine
