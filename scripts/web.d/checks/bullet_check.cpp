// A Bullet world drops a box on a ground plane: it must fall, land and come to rest on the plane.
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstdio>
#include <memory>

int main() {
  // The world keeps pointers to these four objects. They are declared before it so that they are
  // destroyed after it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));

  btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
  btDefaultMotionState groundMotion;
  // Mass 0 makes the body static in Bullet: gravity and impacts do not move it.
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, &groundMotion, &groundShape));
  world.addRigidBody(&ground);

  // These are half extents, so the box is one unit high and its centre should rest at 0.5.
  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia;
  boxShape.calculateLocalInertia(1, inertia);
  btDefaultMotionState boxMotion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
  btRigidBody box(btRigidBody::btRigidBodyConstructionInfo(1, &boxMotion, &boxShape, inertia));
  world.addRigidBody(&box);

  float lowest = 5;
  // 300 steps of 1/60 are five seconds. The free fall of 4.5 units takes about 0.96 seconds,
  // leaving some four to settle.
  for (int step = 0; step < 300; ++step) {
    world.stepSimulation(1.0f / 60, 1, 1.0f / 60);
    lowest = std::fmin(lowest, box.getCenterOfMassPosition().y());
  }
  const float restingHeight = box.getCenterOfMassPosition().y();
  std::printf("box dropped from 5: lowest %.3f on landing, rests at %.3f, %s, single precision: %s\n", lowest, restingHeight,
              box.isActive() ? "awake" : "asleep", sizeof(btScalar) == 4 ? "yes" : "no");
  // Both bodies are destroyed before the world, so they must leave it first or it would hold
  // dangling pointers.
  world.removeRigidBody(&box);
  world.removeRigidBody(&ground);
  const bool rests = std::fabs(restingHeight - 0.5f) < 0.05f && box.getLinearVelocity().length() < 0.05f;
  return rests && sizeof(btScalar) == 4 ? 0 : 1;
}
