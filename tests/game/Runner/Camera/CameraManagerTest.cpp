/*
 * Checks where the camera stands and looks for a given boat, in direct and smoothed mode, and how
 * its offset and field of view change at the run's start, the finish and a monster's fall. The
 * tests put a boat and a configured camera into the current world, step frames, then compare the
 * camera's transform with the boat's position plus the offset. The offset is the preset's own part
 * plus `m_Offset`, for example (0, 5, -9) + (0, 1, 0) for Behind.
 */
#include "game/Runner/RunnerFixture.h"

#include "Runner/Camera/CameraManager.h"
#include "engine/render/Camera.h"

namespace {

class RunnerCamera : public RunnerFixture {
protected:
    CameraManager& addCamera(CameraAnglePreset preset, bool smooth) {
        // Holds back activation until the function returns, so the manager starts with the preset,
        // offsets and field of view set below.
        engine::World::ActivationBatch batch(engine::World::current());
        engine::GameObject& object = engine::GameObject::create("Main Camera");
        object.setTag("MainCamera");
        // The member follows the latest call: after a second `addCamera` it points at the second
        // camera.
        camera = &object.addComponent<engine::Camera>();
        camera->fieldOfView = 40;
        auto& manager = object.addComponent<CameraManager>();
        manager.m_CameraAnglePreset = preset;
        manager.m_SmoothCameraFollow = smooth;
        manager.m_Offset = {0, 1, 0};
        manager.m_LookAtOffset = {0, 0, 4};
        manager.startFOV = 58;
        return manager;
    }

    // A boat that stays put unless the test moves it.
    PlayerController& stillBoat(glm::vec3 at) {
        PlayerController& player = addBoat(at, false);
        // Without auto-move the body could still be given a velocity; kinematic, it ignores that,
        // and only `setPosition` moves the boat.
        player.Freeze();
        return player;
    }

    glm::vec3 cameraPosition() const { return camera->transform().position(); }

    engine::Camera* camera = nullptr;
};

TEST_F(RunnerCamera, DirectModeSitsAtTheOffsetAndLooksAhead) {
    stillBoat({2, 0, 30});
    CameraManager& manager = addCamera(CameraAnglePreset::Behind, false);
    frames(1);
    // Offset (0, 5, −9) + (0, 1, 0); the height is the offset's alone.
    EXPECT_EQ(cameraPosition(), glm::vec3(2, 6, 21));
    // Adds up to (2, 2, 40). Seen from (2, 6, 21) the camera looks along (0, -4, 19), ahead and
    // slightly down.
    const glm::vec3 lookTarget = glm::vec3(2, 0, 30) + glm::vec3(0, 2, 6) + glm::vec3(0, 0, 4);
    EXPECT_NEAR(glm::dot(camera->transform().forward(), glm::normalize(lookTarget - cameraPosition())), 1.0f, 1e-5f);
    EXPECT_EQ(manager.GetCameraOffset(), glm::vec3(0, 6, -9));
}

TEST_F(RunnerCamera, ALockedCameraFollowsHeightAndProgressButNotTheSide) {
    struct Case {
        CameraAnglePreset preset;
        bool lockFlag;
        float expectedX;
    };
    const Case cases[] = {
        {CameraAnglePreset::Side, false, 5.0f},      // locked by the preset: x = 0 + offset x 5
        {CameraAnglePreset::Behind, true, 0.0f},     // locked by the flag
        {CameraAnglePreset::Behind, false, 3.0f},    // follows the boat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        // One world per case, since a second boat or camera manager in the same world would remove
        // its own object.
        engine::World fresh;
        engine::PhysicsWorld::of(fresh);
        PlayerController& boat = stillBoat({3, 0, 10});
        CameraManager& manager = addCamera(c.preset, false);
        manager.m_LockCameraPosition = c.lockFlag;
        frames(1);
        EXPECT_FLOAT_EQ(cameraPosition().x, c.expectedX);
        boat.transform().setPosition({3, 0, 40});
        frames(1);
        // Progress along the course is followed even when x is locked. For Behind this is 40 - 9 =
        // 31.
        EXPECT_FLOAT_EQ(cameraPosition().z, 40 + manager.GetCameraOffset().z);
    }
}

TEST_F(RunnerCamera, SmoothedModeLagsSidewaysButNeverAlongTheCourse) {
    PlayerController& boat = stillBoat({0, 0, 0});
    addCamera(CameraAnglePreset::Behind, true);
    // Lets the smoothing settle behind the boat, so the jump below is the only gap left to close.
    frames(30);
    boat.transform().setPosition({4, 0, 12});
    frames(1);
    // 0.02 × 10 = 0.2: one frame closes a fifth of the 4 units, so x is 0.8 while z is already at
    // its final 3.
    const float s = engine::math::clamp01(static_cast<float>(kFrame) * 10.0f);
    EXPECT_NEAR(cameraPosition().x, 4 * s, 1e-4f);
    EXPECT_FLOAT_EQ(cameraPosition().z, 12 - 9);
    frames(120);
    EXPECT_NEAR(cameraPosition().x, 4, 1e-3f);
    EXPECT_NEAR(cameraPosition().y, 6, 1e-3f); // boat top (y 0) + offset
}

TEST_F(RunnerCamera, TheRunStartWidensTheViewAndDropsTheLookAhead) {
    stillBoat({0, 0, 0});
    CameraManager& manager = addCamera(CameraAnglePreset::Behind, false);
    frames(1);
    // Starting the run directly skips the wait and the touch. The look-ahead drops at once, but
    // the field of view takes between 1.0 s and 2.1 s to go from 40 to 58.
    engine::GameObject::create("Input").addComponent<InputManager>().StartGame();
    EXPECT_FLOAT_EQ(manager.m_LookAtOffset.z, 0.0f);
    seconds(1.0);
    EXPECT_GT(camera->fieldOfView, 40.0f);
    EXPECT_LT(camera->fieldOfView, 58.0f);
    seconds(1.1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 58.0f);
}

TEST_F(RunnerCamera, OffsetTweensReachTheBoatValueAndTheFinishValue) {
    stillBoat({0, 0, 0});
    CameraManager& manager = addCamera(CameraAnglePreset::Behind, false);
    BoatsScriptableObject::Boat boat;
    boat.cameraOffset = {0, 0.8f, -1.2f};
    // The boat's value is added to the configured one: (0, 1, 0) + (0, 0.8, -1.2) = (0, 1.8,
    // -1.2). The tween must be over within 0.6 s, or the next one would start from a value in
    // between.
    manager.SetOffset(boat);
    seconds(0.6);
    EXPECT_NEAR(glm::distance(manager.m_Offset, glm::vec3(0, 1.8f, -1.2f)), 0.0f, 1e-4f);
    manager.SetOffsetLevelEnd();
    seconds(0.6);
    EXPECT_NEAR(glm::distance(manager.m_Offset, glm::vec3(0, 0.8f, -1.2f)), 0.0f, 1e-4f);
    EXPECT_EQ(manager.m_LookAtOffset, glm::vec3(0.0f));
}

TEST_F(RunnerCamera, AfterTheMonsterFallsTheCameraFramesItAndTheBoatStaysFrozen) {
    PlayerController& boat = addBoat({0, 0, 0}, true);
    CameraManager& manager = addCamera(CameraAnglePreset::Behind, false);
    frames(5);
    manager.MonsterKill({0, 0, 400});
    frames(1);
    // The monster's z replaces the boat's, with the usual -9 and another 150 back: 241.
    EXPECT_FLOAT_EQ(cameraPosition().z, 400 - 9 - 150);
    auto* body = boat.gameObject().getComponent<engine::Rigidbody>();
    boat.UnFreezeController(); // something lets go of the boat: the next frame freezes it again
    frames(1);
    EXPECT_TRUE(body->isKinematic());
}

TEST_F(RunnerCamera, ASecondManagerRemovesItsObject) {
    CameraManager& first = addCamera(CameraAnglePreset::Behind, false);
    CameraManager& second = addCamera(CameraAnglePreset::Behind, false);
    // Taken while the second object still exists; after the frame both `second` and the fixture's
    // `camera` dangle.
    engine::Ref<engine::GameObject> secondObject(second.gameObject());
    frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(CameraManager::Instance(), &first);
}

} // namespace
