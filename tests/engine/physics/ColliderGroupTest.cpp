// A ColliderGroup carries its children's static triggers as one compound: every query and contact must
// name the same collider as the same triggers on their own, through the limb's moves and its
// children's comings and goings.
#include "PhysicsFixture.h"

#include "engine/physics/ColliderGroup.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <glm/gtc/quaternion.hpp>

using namespace engine;
using namespace engine::testing;

namespace {

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

class ColliderGroupTest : public PhysicsFixture {
protected:
    // A limb carrying five hull triggers in a row along its x, turned and scaled so that placing them
    // wrong shows; a kinematic shot flies down the row through them.
    void build(bool grouped) {
        limb = &object("limb", {1, 2, 3});
        limb->transform().setRotation(yaw(30));
        limb->transform().setLocalScale(glm::vec3(1.5f));
        for (int i = 0; i < 5; ++i) {
            GameObject& chunk = object("c" + std::to_string(i));
            chunk.transform().setParent(&limb->transform(), false);
            chunk.transform().setLocalPosition({2.0f * static_cast<float>(i), 0, 0});
            chunk.transform().setLocalRotation(yaw(10.0f * static_cast<float>(i)));
            chunk.addComponent<MeshCollider>(cubeMesh(0.5f), true).setTrigger(true);
            chunks.push_back(&chunk);
        }
        if (grouped) limb->addComponent<ColliderGroup>();
        shot = &object("shot", limb->transform().transformPoint({-2, 0, 0}));
        shot->addComponent<SphereCollider>(0.2f).setTrigger(true);
        body(*shot, true, false);
        record(*shot);
    }

    // What each query finds at each chunk's place (or nothing), as the names of the colliders.
    std::vector<std::string> look() {
        std::vector<std::string> seen;
        for (int i = 0; i < 5; ++i) {
            const glm::vec3 at = limb->transform().transformPoint({2.0f * static_cast<float>(i), 0, 0});
            RaycastHit hit;
            seen.push_back(Physics::raycast(at + glm::vec3(0, 10, 0), {0, -1, 0}, hit) ? hit.collider->gameObject().name() : "-");
            seen.push_back(Physics::sphereCast(at + glm::vec3(0, 10, 0), 0.1f, {0, -1, 0}, hit, 20.0f)
                               ? hit.collider->gameObject().name() : "-");
            for (Collider* found : Physics::overlapSphere(at, 0.3f)) seen.push_back("o:" + found->gameObject().name());
        }
        for (const RaycastHit& hit : Physics::raycastAll(limb->transform().transformPoint({-3, 0, 0}),
                                                         limb->transform().rotation() * glm::vec3(1, 0, 0), 30.0f))
            seen.push_back("all:" + hit.collider->gameObject().name());
        return seen;
    }

    // The shot crosses the row, the limb swings, a chunk goes, one leaves the limb, one moves on it.
    std::vector<std::string> play(bool grouped) {
        build(grouped);
        std::vector<std::string> seen = look();
        for (int step = 0; step < 12; ++step) {
            shot->transform().setPosition(limb->transform().transformPoint({-2.0f + static_cast<float>(step), 0, 0}));
            steps(1);
        }
        limb->transform().setRotation(yaw(120));
        limb->transform().setPosition({4, 2, -1});
        steps(1);
        append(seen, look());
        destroyImmediate(*chunks[1]);
        chunks[3]->transform().setParent(nullptr);
        chunks[4]->transform().setLocalPosition({2, 0, 0}); // onto the gap c1 left
        steps(1);
        append(seen, look());
        limb->transform().setLocalScale(glm::vec3(1.0f));
        steps(1);
        append(seen, look());
        append(seen, log);
        return seen;
    }
    static void append(std::vector<std::string>& into, const std::vector<std::string>& more) {
        into.insert(into.end(), more.begin(), more.end());
    }

    GameObject* limb = nullptr;
    GameObject* shot = nullptr;
    std::vector<GameObject*> chunks;
};

TEST_F(ColliderGroupTest, QueriesAndContactsNameTheSameCollidersAsTheTriggersOnTheirOwn) {
    const std::vector<std::string> grouped = play(true);
    EXPECT_EQ(physics().scene().groupCount(), 1u) << "one compound carries the limb's triggers";
    for (GameObject* chunk : {chunks[0], chunks[2], chunks[3], chunks[4]}) destroyImmediate(*chunk);
    destroyImmediate(*limb);
    destroyImmediate(*shot);
    chunks.clear();
    log.clear();
    const std::vector<std::string> alone = play(false);
    EXPECT_EQ(physics().scene().groupCount(), 0u);
    EXPECT_EQ(grouped, alone);
    // Not a match of two empty answers: the row was found, and the shot went through it.
    EXPECT_EQ(std::count(alone.begin(), alone.end(), "c2"), 8);
    EXPECT_NE(std::find(alone.begin(), alone.end(), "shot trigger-enter c4"), alone.end());
}

TEST_F(ColliderGroupTest, AGroupLetGoOfLeavesItsTriggersOnTheirOwnWhereTheyAre) {
    build(true);
    steps(1);
    EXPECT_EQ(physics().scene().groupCount(), 1u);
    const std::vector<std::string> before = look();
    limb->getComponent<ColliderGroup>()->setEnabled(false);
    steps(1);
    EXPECT_EQ(physics().scene().groupCount(), 0u);
    EXPECT_EQ(look(), before);
    limb->getComponent<ColliderGroup>()->setEnabled(true);
    chunks[0]->getComponent<MeshCollider>()->setTrigger(false); // a solid stays on its own
    steps(1);
    EXPECT_EQ(look(), before);
}

} // namespace
