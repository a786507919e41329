/*
 * Steps a boat and a camera rig through fixed 0.02 s frames and checks where the camera stands,
 * what it aims at and how wide it sees. A case places the boat, adds a camera with its settings,
 * runs some frames and then compares positions. Later cases put gate-like pieces near the boat and
 * check that those in the camera's way fade out and come back unchanged. The expected numbers
 * build on the Behind preset, which stands at (0, 5, -9) from the boat before the rig's own offset
 * is added.
 */
#include "game/Runner/RunnerFixture.h"

#include "Runner/Camera/CameraManager.h"
#include "Runner/Camera/ForegroundFade.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/TextMesh3D.h"

namespace {

class RunnerCamera : public RunnerFixture {
protected:
    CameraManager& addCamera(CameraAnglePreset preset, bool smooth) {
        // The batch stays open until the return, so the settings below are in place before the new
        // object is activated.
        engine::World::ActivationBatch batch(engine::World::current());
        engine::GameObject& object = engine::GameObject::create("Main Camera");
        object.setTag("MainCamera");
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
        // With auto-move off and the body frozen, only a direct setPosition() moves the boat,
        // which lets the cases expect exact camera positions.
        PlayerController& player = addBoat(at, false);
        player.Freeze();
        return player;
    }

    // Reads the camera of the latest addCamera() call, so a case has to make that call first.
    glm::vec3 cameraPosition() const { return camera->transform().position(); }

    // A gate-like piece: a post (a mesh) with a board's text on it, faded by the camera.
    struct Piece {
        ForegroundFade* fade;
        engine::MeshRenderer* post;
        engine::TextMesh3D* label;
    };
    // The post sits on the root and the text on a child, so a fade has to reach renderers below
    // its own object as well. A labelAlpha under 1 lets a case tell a restored alpha from one
    // simply set to 1.
    Piece addPiece(glm::vec3 at, float labelAlpha = 1.0f) {
        engine::World::ActivationBatch batch(engine::World::current());
        engine::GameObject& object = engine::GameObject::create("Gate");
        object.transform().setPosition(at);
        object.addComponent<engine::MeshFilter>(engine::makeBox(glm::vec3(0.3f, 1.5f, 0.3f)));
        auto& post = object.addComponent<engine::MeshRenderer>(engine::Material::create(engine::Color::white()));
        engine::GameObject& board = engine::GameObject::create("Value");
        board.transform().setParent(&object.transform());
        board.transform().setLocalPosition({0, 2, 0});
        auto& label = board.addComponent<engine::TextMesh3D>();
        label.text = "2K$";
        label.color.a = labelAlpha;
        return {&object.addComponent<ForegroundFade>(), &post, &label};
    }

    // Overwritten by each addCamera(); it points into the world that was current then and must not
    // be used once that object is gone.
    engine::Camera* camera = nullptr;
};

TEST_F(RunnerCamera, DirectModeSitsAtTheOffsetAndLooksAhead) {
    stillBoat({2, 0, 30});
    CameraManager& manager = addCamera(CameraAnglePreset::Behind, false);
    frames(1);
    // Offset (0, 5, −9) + (0, 1, 0); the height is the offset's alone.
    EXPECT_EQ(cameraPosition(), glm::vec3(2, 6, 21));
    // Boat, preset aim and the rig's look-at offset add up to (2, 2, 40). Seen from (2, 6, 21)
    // that is the direction (0, -4, 19), and the dot product of two unit vectors reaches 1 only
    // when they agree.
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
        // A new world per case keeps the boats and cameras apart: a second CameraManager in the
        // same world would be removed as a duplicate.
        engine::World fresh;
        engine::PhysicsWorld::of(fresh);
        PlayerController& boat = stillBoat({3, 0, 10});
        CameraManager& manager = addCamera(c.preset, false);
        manager.m_LockCameraPosition = c.lockFlag;
        frames(1);
        EXPECT_FLOAT_EQ(cameraPosition().x, c.expectedX);
        boat.transform().setPosition({3, 0, 40});
        frames(1);
        // The locked cases must still follow along z: with Behind, a boat at 40 puts the camera at
        // 40 - 9 = 31.
        EXPECT_FLOAT_EQ(cameraPosition().z, 40 + manager.GetCameraOffset().z);
    }
}

TEST_F(RunnerCamera, SmoothedModeLagsSidewaysButNeverAlongTheCourse) {
    PlayerController& boat = stillBoat({0, 0, 0});
    addCamera(CameraAnglePreset::Behind, true);
    // Lets the camera settle behind the boat first, so the lag measured next starts from x = 0.
    frames(30);
    boat.transform().setPosition({4, 0, 12});
    frames(1);
    // One frame closes 0.02 * 10 = 0.2 of the gap, so x goes from 0 to 0.8 of the 4 units, while z
    // is at 12 - 9 = 3 at once.
    const float s = engine::math::clamp01(static_cast<float>(kFrame) * 10.0f);
    EXPECT_NEAR(cameraPosition().x, 4 * s, 1e-4f);
    EXPECT_FLOAT_EQ(cameraPosition().z, 12 - 9);
    // Each frame leaves 0.8 of the remaining gap, so after 120 more nothing measurable is left.
    frames(120);
    EXPECT_NEAR(cameraPosition().x, 4, 1e-3f);
    EXPECT_NEAR(cameraPosition().y, 6, 1e-3f); // boat top (y 0) + offset
}

TEST_F(RunnerCamera, TheRunStartWidensTheViewDropsTheLookAheadAndRaisesTheAim) {
    stillBoat({0, 0, 0});
    CameraManager& manager = addCamera(CameraAnglePreset::Behind, false);
    manager.m_RunLookAtRise = 2.5f;
    frames(1);
    engine::GameObject::create("Input").addComponent<InputManager>().StartGame();
    // The look-ahead drops from 4 to 0 in the call itself, before another frame runs; the view and
    // the aim's height change over time.
    EXPECT_FLOAT_EQ(manager.m_LookAtOffset.z, 0.0f);
    seconds(1.0);
    EXPECT_GT(camera->fieldOfView, 40.0f);
    EXPECT_LT(camera->fieldOfView, 58.0f);
    // At 1.0 s the view is still between 40 and 58 degrees; by 2.1 s it must have arrived and stay
    // exactly on 58.
    seconds(1.1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 58.0f);
    EXPECT_FLOAT_EQ(manager.m_LookAtOffset.y, 2.5f);
}

TEST_F(RunnerCamera, OffsetTweensReachTheBoatValueAndTheFinishValue) {
    stillBoat({0, 0, 0});
    CameraManager& manager = addCamera(CameraAnglePreset::Behind, false);
    BoatsScriptableObject::Boat boat;
    boat.cameraOffset = {0, 0.8f, -1.2f};
    manager.SetOffset(boat);
    seconds(0.6);
    // The boat's offset is added to the rig's: (0, 1, 0) + (0, 0.8, -1.2) = (0, 1.8, -1.2).
    EXPECT_NEAR(glm::distance(manager.m_Offset, glm::vec3(0, 1.8f, -1.2f)), 0.0f, 1e-4f);
    manager.SetOffsetLevelEnd();
    seconds(0.6);
    // The finish takes 1 off the height and keeps the boat's -1.2 in z, while the look-at offset
    // goes to zero.
    EXPECT_NEAR(glm::distance(manager.m_Offset, glm::vec3(0, 0.8f, -1.2f)), 0.0f, 1e-4f);
    EXPECT_EQ(manager.m_LookAtOffset, glm::vec3(0.0f));
}

TEST_F(RunnerCamera, AfterTheMonsterFallsTheCameraFramesItAndTheBoatStaysFrozen) {
    PlayerController& boat = addBoat({0, 0, 0}, true);
    CameraManager& manager = addCamera(CameraAnglePreset::Behind, false);
    frames(5);
    manager.MonsterKill({0, 0, 400});
    frames(1);
    // The monster's z of 400 replaces the boat's, and the shot stands 150 further back than the
    // preset's 9, at 241.
    EXPECT_FLOAT_EQ(cameraPosition().z, 400 - 9 - 150);
    auto* body = boat.gameObject().getComponent<engine::Rigidbody>();
    boat.UnFreezeController(); // something lets go of the boat: the next frame freezes it again
    frames(1);
    EXPECT_TRUE(body->isKinematic());
}

TEST_F(RunnerCamera, PiecesBetweenTheCameraAndTheBoatFadeOutAndOnlyThose) {
    struct Case {
        const char* where;
        float zFromBoat; // the camera sits 9 behind the boat
        bool gone;
    };
    const Case cases[] = {
        {"just passed by the boat", -2.0f, true},
        {"where the boat is", 0.0f, true},
        {"at the bow", 1.5f, true},
        {"ahead of the boat", 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        engine::World fresh;
        engine::PhysicsWorld::of(fresh);
        stillBoat({0, 0, 40});
        addCamera(CameraAnglePreset::Behind, false);
        // The camera is at z 31, so the pieces stand at 38, 40, 41.5 and 43; the fade has to end
        // somewhere between 1.5 and 3 ahead of the boat.
        const Piece piece = addPiece({1.5f, 0, 40 + c.zFromBoat});
        frames(2);
        if (c.gone) {
            EXPECT_GT(piece.fade->Opacity(), 0.0f) << "fades, not pops";
        }
        seconds(0.3);
        EXPECT_FLOAT_EQ(piece.fade->Opacity(), c.gone ? 0.0f : 1.0f);
        EXPECT_EQ(piece.post->enabled(), !c.gone);
        EXPECT_EQ(piece.label->enabled(), !c.gone);
        // A piece that never fades must keep its opaque material, not merely look solid in a
        // blended one.
        if (!c.gone) {
            EXPECT_EQ(piece.post->sharedMaterial()->blend, engine::BlendMode::Opaque);
        }
    }
}

TEST_F(RunnerCamera, AFadedPieceComesBackAsItWasOnceBehindTheCamera) {
    PlayerController& boat = stillBoat({0, 0, 40});
    addCamera(CameraAnglePreset::Behind, false);
    const Piece piece = addPiece({0, 0, 38}, 0.8f);
    engine::GameObject& hiddenPart = engine::GameObject::create("Shard");
    hiddenPart.transform().setParent(&piece.fade->transform());
    hiddenPart.addComponent<engine::MeshFilter>(engine::makeBox());
    auto& shard = hiddenPart.addComponent<engine::MeshRenderer>(engine::Material::create(engine::Color::white()));
    shard.setEnabled(false); // its own code keeps it out of sight
    seconds(0.3);
    // Without this check the case would pass even if the piece had never faded, since everything
    // below is also true of an untouched piece.
    ASSERT_FALSE(piece.post->enabled());
    boat.transform().setPosition({0, 0, 60}); // the camera, 9 behind, has passed the piece
    // A single frame is enough: with the camera at 51 and the piece at 38, it returns at once
    // instead of fading in.
    frames(1);
    EXPECT_FLOAT_EQ(piece.fade->Opacity(), 1.0f);
    EXPECT_TRUE(piece.post->enabled());
    EXPECT_TRUE(piece.label->enabled());
    EXPECT_FLOAT_EQ(piece.label->color.a, 0.8f);
    EXPECT_FLOAT_EQ(piece.post->sharedMaterial()->color.a, 1.0f);
    EXPECT_EQ(piece.post->sharedMaterial()->blend, engine::BlendMode::Opaque);
    // Restoring must bring back only what the fade itself switched off, so a part that was hidden
    // before stays hidden.
    EXPECT_FALSE(shard.enabled());
}

TEST_F(RunnerCamera, TheMonsterShotBringsFadedPiecesBack) {
    stillBoat({0, 0, 40});
    CameraManager& manager = addCamera(CameraAnglePreset::Behind, false);
    const Piece piece = addPiece({0, 0, 39});
    seconds(0.3);
    ASSERT_FALSE(piece.post->enabled());
    manager.MonsterKill({0, 0, 400});
    // The shot takes the camera to z 241, far beyond the piece at 39, which must not stay hidden
    // after the jump.
    frames(1);
    EXPECT_TRUE(piece.post->enabled());
    EXPECT_FLOAT_EQ(piece.fade->Opacity(), 1.0f);
}

TEST_F(RunnerCamera, ASecondManagerRemovesItsObject) {
    CameraManager& first = addCamera(CameraAnglePreset::Behind, false);
    CameraManager& second = addCamera(CameraAnglePreset::Behind, false);
    // The Ref turns false once its object is destroyed, whereas the plain reference `second` would
    // dangle. The fixture's `camera` also belongs to that object, so cameraPosition() cannot be
    // used after the frame.
    engine::Ref<engine::GameObject> secondObject(second.gameObject());
    frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(CameraManager::Instance(), &first);
}

} // namespace
