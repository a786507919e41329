/*
 * Checks how draw items are merged into fewer meshes. combine() rewrites the item list in place: a
 * run of neighbours that look alike becomes one item with world-space vertices, and the others
 * pass through. The batcher keeps merged meshes from frame to frame, so each test frame is a
 * combine() followed by endFrame() where reuse or release matters.
 */
#include "engine/render/DrawBatcher.h"
#include "engine/render/MeshShapes.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// The item stores bare addresses, so the mesh and material must outlive it.
DrawItem itemOf(const Mesh& mesh, const Material& material, const glm::mat4& model = glm::mat4(1.0f)) {
    DrawItem item;
    item.mesh = &mesh;
    item.material = &material;
    item.model = model;
    return item;
}

// Applies to a point from right to left: scale, then yaw, then move. With {3, 0, 1}, {2, 1, 1} and
// 90 degrees, (0.5, 0, 0) becomes (1, 0, 0), then (0, 0, -1), then (3, 0, 0).
glm::mat4 placed(glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f), float yawDegrees = 0) {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yawDegrees), {0, 1, 0}), scale);
}

class DrawBatcherTest : public ::testing::Test {
protected:
    std::shared_ptr<Mesh> box = makeBox(glm::vec3(0.5f), Color::red());
    std::shared_ptr<Material> voxel = Material::create(Color::white());
    DrawBatcher batcher;
};

TEST_F(DrawBatcherTest, ARunOfOneMaterialBecomesOneMeshInWorldSpace) {
    const glm::mat4 stretched = placed({3, 0, 1}, {2, 1, 1}, 90), shifted = placed({-4, 1, 0});
    std::vector<DrawItem> items{itemOf(*box, *voxel, stretched), itemOf(*box, *voxel, shifted)};
    batcher.combine(items, 1);
    ASSERT_EQ(items.size(), 1u);
    const Mesh& merged = *items[0].mesh;
    // The placements are already baked into the vertices; any other model matrix would apply them
    // twice.
    EXPECT_EQ(items[0].model, glm::mat4(1.0f));
    EXPECT_EQ(items[0].material, voxel.get());
    ASSERT_EQ(merged.vertexCount(), 2 * box->vertexCount());
    ASSERT_EQ(merged.indices.size(), 2 * box->indices.size());
    // The second box's vertices follow the first's, so `n` is where they start and also what its
    // indices are shifted by.
    const std::size_t n = box->vertexCount();
    // The result is not normalised: with x stretched by 2, a normal along x comes out half as
    // long, and the merged mesh is expected to keep that length.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(stretched)));
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 first = glm::vec3(stretched * glm::vec4(box->vertices[i], 1.0f));
        const glm::vec3 second = glm::vec3(shifted * glm::vec4(box->vertices[i], 1.0f));
        EXPECT_LT(glm::length(merged.vertices[i] - first), 1e-5f);
        EXPECT_LT(glm::length(merged.vertices[n + i] - second), 1e-5f);
        // As the GPU turns normals: the inverse transpose, so a stretched face keeps its normal square to it.
        EXPECT_LT(glm::length(merged.normals[i] - normalMatrix * box->normals[i]), 1e-5f);
        EXPECT_EQ(merged.colors[n + i], Color::red());
    }
    for (std::size_t i = 0; i < box->indices.size(); ++i)
        EXPECT_EQ(merged.indices[box->indices.size() + i], box->indices[i] + n) << "the second box's indices";
}

TEST_F(DrawBatcherTest, OnlyNeighboursThatDrawAlikeAreCombinedAndTheOrderStays) {
    // A separate object with equal settings, so joining it shows that materials are compared by
    // look and not by address.
    auto twin = Material::create(Color::white()); // another object, the same look
    auto tinted = Material::create(Color::green());
    auto water = Material::create(Color::white(), ShaderKind::Water);
    auto big = std::make_shared<Mesh>();
    for (int i = 0; i < 300; ++i) big->append(*box, placed({float(i), 0, 0})); // 7200 vertices
    struct Case {
        const char* what;
        std::vector<DrawItem> items;
        std::vector<std::size_t> verticesDrawn; // per item after combining
    };
    // In the colour case the first and third items match, yet three draws are expected: joining
    // them across the tinted one would change the draw order.
    const std::size_t b = box->vertexCount();
    const std::vector<Case> cases{
        {"alike materials join", {itemOf(*box, *voxel), itemOf(*box, *twin), itemOf(*box, *voxel)}, {3 * b}},
        {"another colour splits the run", {itemOf(*box, *voxel), itemOf(*box, *tinted), itemOf(*box, *voxel)}, {b, b, b}},
        {"water draws alone", {itemOf(*box, *water), itemOf(*box, *water)}, {b, b}},
        {"a big mesh draws alone", {itemOf(*box, *voxel), itemOf(*big, *voxel), itemOf(*box, *voxel)}, {b, big->vertexCount(), b}},
    };
    for (const Case& c : cases) {
        // combine() changes the list, so it works on a copy of the constant case.
        std::vector<DrawItem> items = c.items;
        batcher.combine(items, 1);
        std::vector<std::size_t> drawn;
        for (const DrawItem& item : items) drawn.push_back(item.mesh->vertexCount());
        EXPECT_EQ(drawn, c.verticesDrawn) << c.what;
        // Ends the frame so that each case is combined in a frame of its own.
        batcher.endFrame();
    }
}

TEST_F(DrawBatcherTest, ACombinedMeshIsRebuiltOnlyWhenAMemberMovesOrChanges) {
    auto other = makeBox(glm::vec3(0.25f));
    // Builds a fresh list on each call, so reuse can only come from the batcher recognising the
    // same members. The mesh is read after endFrame(), which must therefore keep what this frame
    // drew. The uid tells which mesh it is, the version whether it was rebuilt.
    const auto frame = [&](glm::vec3 secondAt) {
        std::vector<DrawItem> items{itemOf(*box, *voxel), itemOf(*other, *voxel, placed(secondAt))};
        batcher.combine(items, 1);
        batcher.endFrame();
        EXPECT_EQ(items.size(), 1u);
        return std::pair{items[0].mesh->uid(), items[0].mesh->version()};
    };
    const auto first = frame({1, 0, 0});
    EXPECT_EQ(frame({1, 0, 0}), first) << "nothing moved: the same mesh, not rebuilt";
    const auto moved = frame({2, 0, 0});
    // Same uid with a new version: the existing mesh is refilled, not replaced.
    EXPECT_EQ(moved.first, first.first);
    EXPECT_NE(moved.second, first.second);
    // The position stays at {2, 0, 0} and no vertex is edited, so the changed mark alone must
    // cause the rebuild.
    other->markChanged();
    EXPECT_NE(frame({2, 0, 0}).second, moved.second) << "a member's mesh changed";

    // A single item needs no merging, so the earlier batch goes unused this frame and endFrame()
    // drops it, leaving a count of 0.
    std::vector<DrawItem> alone{itemOf(*box, *voxel)};
    batcher.combine(alone, 1);
    batcher.endFrame();
    EXPECT_EQ(batcher.batchCount(), 0u) << "a batch no camera drew is let go";
}

} // namespace
} // namespace engine
