// The follow rig's placement relative to a shot, by preset.
#include "LevelEnd/Projectiles/ProjectileCamera.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace {

using Preset = CameraAnglePreset;

// The rig object carries the ProjectileCamera and its lens is a child object, so moving the rig
// moves the view and the Camera is looked up among the rig's children.
class FollowRig : public ::testing::Test {
protected:
    void SetUp() override {
        // The batch spans the whole build, so the rig already has its lens child and its shot when
        // the batch closes.
        engine::World::ActivationBatch batch(world);
        engine::GameObject& rigObject = engine::GameObject::create("Rig");
        engine::GameObject& lens = engine::GameObject::create("Lens");
        lens.transform().setParent(&rigObject.transform());
        // Starting disabled makes the later check meaningful: an enabled camera can then be put
        // down to StartFollow.
        lens.addComponent<engine::Camera>().setEnabled(false);
        rig = &rigObject.addComponent<ProjectileCamera>();
        shot = &engine::GameObject::create("Shot");
        rig->projectile = *shot;
    }
    engine::World world;
    ProjectileCamera* rig = nullptr;
    engine::GameObject* shot = nullptr;
};

TEST_F(FollowRig, EachPresetSitsAtItsOffsetAndTheSideOneStaysOnItsLine) {
    struct Case { Preset preset; glm::vec3 shotAt, expected; };
    // Expected minus shot gives each offset: Behind (0, 5, -9), Overhead (0, 9, -5), FirstPerson
    // (0, 1, 0). Side keeps x at 5 and adds (5, -8) to y and z, so shots at x -7 and x 12 give the
    // same place.
    const Case cases[] = {
        {Preset::Behind, {3, 10, 100}, {3, 15, 91}},
        {Preset::Overhead, {3, 10, 100}, {3, 19, 95}},
        {Preset::Side, {-7, 10, 100}, {5, 15, 92}}, // centred: the shot's x does not move it
        {Preset::Side, {12, 10, 100}, {5, 15, 92}},
        {Preset::FirstPerson, {3, 10, 100}, {3, 11, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        rig->m_CameraAnglePreset = c.preset;
        shot->transform().setPosition(c.shotAt);
        // No frame runs between this call and the reading of the position, so ResetCamera has to
        // place the rig at once, without easing.
        rig->ResetCamera();
        const glm::vec3 at = rig->transform().position();
        EXPECT_NEAR(glm::distance(at, c.expected), 0.0f, 1e-4f) << at.x << " " << at.y << " " << at.z;
    }
}

TEST_F(FollowRig, FollowingSwitchesItsCameraAndSmoothingKeepsTheDepthExact) {
    rig->m_SmoothCameraFollow = true;
    shot->transform().setPosition({0, 10, 200});
    rig->StartFollow(true);
    EXPECT_TRUE(rig->gameObject().getComponentInChildren<engine::Camera>(true)->enabled());
    // One frame is enough for z to land on 200 - 9 = 191, while y is still short of its target 10
    // + 5 = 15. Running more frames would let the height catch up and hide the difference.
    world.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(rig->transform().position().z, 191.0f);
    EXPECT_LT(rig->transform().position().y, 15.0f) << "the height eases in";
    rig->StartFollow(false);
    EXPECT_FALSE(rig->gameObject().getComponentInChildren<engine::Camera>(true)->enabled());
}

} // namespace
