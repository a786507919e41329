// A boat whose rigid body is missing from its content: said once, and every operation that moves or
// weighs the body passes over it instead of failing.
#include "game/Runner/RunnerFixture.h"

#include "engine/core/Log.h"

namespace {

using BoatWithoutBody = RunnerFixture;

TEST_F(BoatWithoutBody, IsReportedAndEveryBodyOperationPassesOverIt) {
    engine::LogCapture capture;
    PlayerController* player = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& boat = engine::GameObject::create("Boat");
        boat.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
        player = &boat.addComponent<PlayerController>();
    }
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "has no Rigidbody"));

    BoatsScriptableObject::Boat heavy;
    heavy.mass = 50.0f;
    player->UpdateWeight(heavy);
    player->Freeze();
    player->FreezeBoth();
    player->UnFreezeController();
    player->Push(30.0f);
    player->SetDeltaPosition(0.5f);
    seconds(1.0);
    // Nothing carries the boat forward; steering moves its transform as usual.
    EXPECT_FLOAT_EQ(player->transform().position().z, 0.0f);
    EXPECT_GT(boatX(), 0.0f);
    player->ResetPlayer();
    frames(2);
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 1);
}

} // namespace
