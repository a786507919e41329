/*
 * Checks rays, overlaps and sphere casts against colliders whose surfaces can be worked out by
 * hand. Most tests query straight after placing objects, with no step between, so they also
 * require queries to pick up new and moved colliders by themselves. A step is run where a test
 * needs an earlier simulated state or a rebuilt shape. Expected distances follow from centre minus
 * half size, with tolerances for the solver's rounding.
 */
#include "PhysicsFixture.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/geometry/MeshFilter.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Keeps the order and any duplicates of the query result, so comparing the names also checks the
// order. The pointers must not be null.
std::vector<std::string> names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const Collider* collider : colliders) out.push_back(collider->gameObject().name());
    return out;
}

} // namespace

TEST_F(PhysicsFixture, RaycastFindsTriggerCollidersWithPointNormalAndDistance) {
    // Edges of 2 around z = 10 put the near face at z = 9, facing back along the ray; this gives
    // the distance of 9 and the normal of -1 below.
    GameObject& chunk = box("chunk", {0, 0, 10}, {2, 2, 2}, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, chunk.getComponent<Collider>());
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), &chunk.transform());
    // The limit of 8 ends one unit short of that face.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 8.0f));
}

// One target on `layer`, one ray with `mask`: `hits` is true when the mask holds that layer's bit.
struct MaskCase {
    const char* name;
    int layer;
    LayerMask mask;
    bool hits;
};

class RayMasks : public PhysicsFixture, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMasks, SeeOnlyTheLayersAsked) {
    const MaskCase& test = GetParam();
    box("target", {0, 0, 5}, {1, 1, 1}).setLayer(test.layer);
    // The mask comes after the distance in the argument list, so an unlimited distance is spelled
    // out to reach it.
    EXPECT_EQ(Physics::raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, test.mask), test.hits);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, RayMasks,
    ::testing::Values(MaskCase{"DefaultSeesDefault", 0, Layers::defaultRaycastMask(), true},
                      MaskCase{"DefaultSkipsIgnoreRaycast", 2, Layers::defaultRaycastMask(), false},
                      MaskCase{"PlayerMaskSeesPlayer", 8, Layers::bit(8), true},
                      MaskCase{"PlayerMaskSkipsMonster", 15, Layers::bit(8), false},
                      MaskCase{"TwoLayerMask", 15, Layers::bit(15) | Layers::bit(6), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, RaycastAllGivesOneHitPerColliderNearestFirst) {
    // Created farthest first, so a result left in creation order would fail the comparison.
    box("far", {0, 0, 20}, {1, 1, 1});
    box("near", {0, 0, 5}, {1, 1, 1}, true);
    GameObject& shell = object("shell", {0, 0, 10});
    // The ray enters the shell at z = 9 and leaves at z = 11; the distance of 9 checked below
    // shows that the nearer crossing is the one kept.
    shell.addComponent<MeshCollider>(cubeMesh(1)); // crossed twice, reported once
    const auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1});
    std::vector<std::string> order;
    for (const RaycastHit& hit : hits) order.push_back(hit.collider->gameObject().name());
    EXPECT_EQ(order, (std::vector<std::string>{"near", "shell", "far"}));
    EXPECT_NEAR(hits[1].distance, 9.0f, 1e-3f);
}

TEST_F(PhysicsFixture, OverlapBoxListsCollidersInCreationOrderAndHonoursTheMask) {
    box("gateB", {3, 0, 0}, {1, 1, 1}, true).setLayer(9);
    box("gateA", {-3, 0, 0}, {1, 1, 1}, true).setLayer(9);
    box("pickup", {0, 0, 0}, {1, 1, 1}, true).setLayer(11);
    // On the wanted layer but outside the volume: it starts at z = 4.5 and the query box ends at z
    // = 1. The pickup is the reverse, inside the volume but on another layer.
    box("far", {0, 0, 5}, {1, 1, 1}, true).setLayer(9);
    EXPECT_EQ(names(Physics::overlapBox({0, 0, 0}, {10, 1, 1}, math::identity(), Layers::bit(9))),
              (std::vector<std::string>{"gateB", "gateA"}));
    EXPECT_EQ(names(Physics::overlapBox({0, 0, 0}, {10, 1, 1})), (std::vector<std::string>{"gateB", "gateA", "pickup"}));
}

TEST_F(PhysicsFixture, QueriesSeeTransformsMovedThisFrame) {
    GameObject& cube = box("cube", {0, 0, 0}, {1, 1, 1});
    // The step lets the simulation run with the cube at the origin first, so the checks after the
    // move would catch a stale pose.
    steps(1);
    cube.transform().setPosition({0, 0, 50});
    EXPECT_FALSE(Physics::checkBox({0, 0, 0}, glm::vec3(0.6f)));
    EXPECT_TRUE(Physics::checkBox({0, 0, 50}, glm::vec3(0.6f)));
    cube.setLayer(2);
    EXPECT_FALSE(Physics::checkBox({0, 0, 50}, glm::vec3(0.6f))); // Ignore Raycast, at once
}

struct BoxCase {
    const char* name;
    glm::vec3 center;
    glm::vec3 halfExtents;
    glm::vec3 eulerDegrees;
    bool overlaps;
};

class BoxChecks : public PhysicsFixture, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxChecks, AgainstAUnitCubeAtTheOrigin) {
    const BoxCase& test = GetParam();
    box("cube", {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(Physics::checkBox(test.center, test.halfExtents, math::euler(test.eulerDegrees)), test.overlaps);
    // Both queries must agree on every case; with a single cube in the world the list holds one
    // entry or none.
    EXPECT_EQ(Physics::overlapBox(test.center, test.halfExtents, math::euler(test.eulerDegrees)).size(),
              test.overlaps ? 1u : 0u);
}

// The cube ends at 0.5. JustApart starts at 1.05 - 0.5 = 0.55, a gap of 0.05, and JustTouching
// starts at 0.45. For the thin box the centre lies 1.1 * sqrt(2) = 1.556 from the origin and the
// cube's corner 0.707. Turned by 45 degrees its long half reaches in to 1.556 - 0.9 = 0.656, past
// the corner; turned by -45 only its 0.05 half thickness points that way.
INSTANTIATE_TEST_SUITE_P(
    Queries, BoxChecks,
    ::testing::Values(BoxCase{"Inside", {0, 0, 0}, {0.1f, 0.1f, 0.1f}, {0, 0, 0}, true},
                      BoxCase{"JustApart", {1.05f, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, false},
                      BoxCase{"JustTouching", {0.95f, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, true},
                      // A thin box off the cube's corner: it reaches the corner only when turned along the diagonal.
                      BoxCase{"Unturned", {1.1f, 1.1f, 0}, {0.9f, 0.05f, 0.5f}, {0, 0, 0}, false},
                      BoxCase{"AlongTheDiagonal", {1.1f, 1.1f, 0}, {0.9f, 0.05f, 0.5f}, {0, 0, 45}, true},
                      BoxCase{"AcrossTheDiagonal", {1.1f, 1.1f, 0}, {0.9f, 0.05f, 0.5f}, {0, 0, -45}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, TriangleMeshOverlapsCountItsSurfaceOnly) {
    GameObject& shell = object("shell", {0, 0, 0});
    shell.addComponent<MeshCollider>(cubeMesh(1));
    EXPECT_FALSE(Physics::checkBox({0, 0, 0}, glm::vec3(0.5f)));  // deep inside: touches no face
    EXPECT_TRUE(Physics::checkBox({0.9f, 0, 0}, glm::vec3(0.2f))); // across a face
    // The top face is at y = 1: this sphere reaches down to 0.9, the next one only to 1.1.
    EXPECT_TRUE(Physics::checkSphere({0, 1.1f, 0}, 0.2f));
    EXPECT_FALSE(Physics::checkSphere({0, 1.3f, 0}, 0.2f));
}

TEST_F(PhysicsFixture, ConvexMeshColliderFromTheObjectsMeshFilter) {
    GameObject& chunk = object("chunk", {0, 0, 4});
    chunk.addComponent<MeshFilter>(cubeMesh(0.45f));
    // No mesh is passed, so the collider takes the one from the MeshFilter added just before.
    MeshCollider& collider = chunk.addComponent<MeshCollider>();
    collider.setConvex(true);
    collider.setTrigger(true);
    EXPECT_TRUE(Physics::checkBox({0, 0, 4}, glm::vec3(0.1f))); // a hull is solid inside
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The hull's near face is at 4 - 0.45 = 3.55.
    EXPECT_NEAR(hit.distance, 3.55f, 0.02f);
    const Bounds bounds = collider.bounds();
    EXPECT_NEAR(bounds.center.z, 4.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, 0.45f, 1e-5f);

    // Editing the mesh rebuilds the shape at the next step.
    auto mesh = chunk.getComponent<MeshFilter>()->mesh();
    // Doubling the half size to 0.9 moves the near face to 4 - 0.9 = 3.1. The vertices are edited
    // in place, so markChanged() has to announce it.
    for (glm::vec3& vertex : mesh->vertices) vertex *= 2.0f;
    mesh->markChanged();
    steps(1);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.1f, 0.02f);
}

// A hull from a cloud with inner and face points (as a voxel piece's hull points are): whether the
// shape keeps them (a lone static collider) or is reduced to its corners (one on a body), rays meet
// the same surface.
TEST_F(PhysicsFixture, AConvexPointCloudIsTheSameHullStaticOrOnABody) {
    auto cloud = cubeMesh(0.5f);
    // Adds 40 pairs of points, none outside the cube, so the hull's surface must stay that of the
    // eight corners.
    for (int i = 0; i < 40; ++i) {
        const float t = static_cast<float>(i) / 40.0f - 0.5f;
        cloud->vertices.push_back({t * 0.8f, -t * 0.6f, t * 0.3f}); // inside
        cloud->vertices.push_back({0.5f, t, -t * 0.5f});             // on the +x face
    }
    cloud->markChanged();
    GameObject& piece = object("piece", {0, 0, 0});
    piece.addComponent<MeshCollider>(cloud, true).setTrigger(true);
    const glm::vec3 starts[] = {{5, 0.1f, 0}, {-5, 0.2f, 0.1f}, {0.1f, 5, 0}, {0.2f, 0, -5}, {4, 4, 0}};
    const auto distances = [&] {
        std::vector<float> out;
        for (const glm::vec3& start : starts) {
            RaycastHit hit;
            // Every ray aims at the origin. A miss is stored as -1, which keeps the results
            // aligned with `starts` and fails the distance checks.
            out.push_back(Physics::raycast(start, -glm::normalize(start), hit) ? hit.distance : -1.0f);
        }
        return out;
    };
    const std::vector<float> loose = distances();
    // Rays close to an axis meet a face about 0.5 from the centre. Start 4 comes in along the
    // diagonal and meets an edge at 0.5 * sqrt(2) = 0.707, so its distance is 5.657 - 0.707 =
    // 4.95.
    for (std::size_t i = 0; i < loose.size(); ++i)
        EXPECT_NEAR(loose[i], glm::length(starts[i]) - (i == 4 ? 0.5f * std::sqrt(2.0f) : 0.5f), 0.03f) << i;
    piece.addComponent<Rigidbody>().setKinematic(true);
    steps(1);
    const std::vector<float> reduced = distances();
    for (std::size_t i = 0; i < loose.size(); ++i) EXPECT_NEAR(reduced[i], loose[i], 0.01f) << i;
}

TEST_F(PhysicsFixture, OverlapSphereAndSphereCast) {
    box("a", {0, 0, 3}, {1, 1, 1});
    box("b", {0, 2, 10}, {1, 1, 1}, true);
    // The sphere reaches z = 2.6 and box "a" starts at 2.5.
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 1}, 1.6f)), (std::vector<std::string>{"a"}));
    EXPECT_EQ(names(Physics::overlapSphere({0, 1, 6}, 6.0f)), (std::vector<std::string>{"a", "b"}));

    RaycastHit hit;
    // 0.3 above the box's top face the sphere meets its front edge 0.4 early: at z = 2.1.
    ASSERT_TRUE(Physics::sphereCast({0, 0.8f, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "a");
    EXPECT_NEAR(hit.distance, 2.1f, 0.03f); // the cast stops a hair early
    // A ray has no thickness: at y = 0.8 it passes over the top face at 0.5, which the sphere on
    // the same path could not.
    EXPECT_FALSE(Physics::raycast({0, 0.8f, 0}, {0, 0, 1}, 5.0f));
}

TEST_F(PhysicsFixture, StaticColliderFollowsItsParent) {
    GameObject& limb = object("limb", {0, 0, 0});
    GameObject& chunk = box("chunk", {0, 0, 5}, {1, 1, 1}, true);
    chunk.transform().setParent(&limb.transform());
    // Only the parent is turned and no step follows, so the query itself must pick up the child's
    // new world pose.
    limb.transform().setEulerAngles({0, 90, 0}); // forward turns to the right: the chunk swings to x = 5
    EXPECT_TRUE(Physics::checkSphere({5, 0, 0}, 0.2f));
    EXPECT_FALSE(Physics::checkSphere({0, 0, 5}, 0.2f));
}
