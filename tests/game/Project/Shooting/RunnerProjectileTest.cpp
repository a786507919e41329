#include "../CourseFixture.h"

#include "Project/Finish/LevelEndCube.h"

namespace {

// One shot down the lane into two objects, the second so close behind the first that the shot reaches
// it in the two frames it lives on after its first hit.
class ShotContacts : public CourseFixture {
protected:
    LevelEndCube& addCube(float z, int health) {
        engine::World::ActivationBatch batch(world);
        auto& cube = addTrigger("Cube", 12, {0, 0, z}, {2.8f, 2.8f, 2.8f}).addComponent<LevelEndCube>();
        cube.layers = {kBoatLayer};
        cube.health = health;
        return cube;
    }
    void fireOnce() {
        RunnerShooter& shooter = addBoat();
        shooter.shootCooldown = 10;
        shooter._lastShootTime = -10;
        shooter._shoot = true;
        seconds(1.0);
    }
};

TEST_F(ShotContacts, AShotThatHitAFinishCubeCanStillHitAGateRightBehindIt) {
    LevelEndCube& cube = addCube(10.0f, 50);
    Gate& gate = addGate(0, 9.0f, -3000);
    fireOnce();
    EXPECT_EQ(cube.health, 49);
    EXPECT_FLOAT_EQ(gate.money, -2000.0f);
}

TEST_F(ShotContacts, AShotThatHitAGateIgnoresAFinishCubeRightBehindIt) {
    Gate& gate = addGate(0, 9.0f, -3000);
    LevelEndCube& cube = addCube(10.5f, 50);
    fireOnce();
    EXPECT_FLOAT_EQ(gate.money, -2000.0f);
    EXPECT_EQ(cube.health, 50);
}

} // namespace
