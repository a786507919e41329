/*
 * Builds small meshes and compares their normals, bounds, merged arrays, ids and index ranges with
 * values worked out by hand. Triangles wind clockwise seen from outside, and the normals follow
 * from that order. The vertex arrays are public and edited directly; markChanged is the step that
 * raises the version and lets the bounds follow.
 */
#include "engine/geometry/Mesh.h"
#include "engine/render/MeshShapes.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Crosses the two edges that leave the first corner. In left-handed axes the result points to the
// side from which the corners run clockwise. The triangle must have some area, since a zero cross
// product cannot be normalized.
glm::vec3 faceNormal(const Mesh& mesh, std::size_t triangle) {
    const glm::vec3& a = mesh.vertices[mesh.indices[triangle * 3]];
    const glm::vec3& b = mesh.vertices[mesh.indices[triangle * 3 + 1]];
    const glm::vec3& c = mesh.vertices[mesh.indices[triangle * 3 + 2]];
    return glm::normalize(glm::cross(b - a, c - a));
}

TEST(Mesh, BoxFacesWindClockwiseFromOutsideAndRecalculatedNormalsPointOut) {
    auto box = makeBox(glm::vec3(0.5f));
    // Four corners for each of six faces. Because faces share no vertices, recalculating averages
    // nothing across an edge and the normals stay flat.
    ASSERT_EQ(box->vertexCount(), 24u);
    ASSERT_EQ(box->triangleCount(), 12u);
    // A copy, because recalculateNormals overwrites the array it is compared with later.
    const std::vector<glm::vec3> authored = box->normals;
    for (std::size_t t = 0; t < box->triangleCount(); ++t) {
        // The box is centred on the origin, so a corner serves as the offset: on the +x face it
        // has x = 0.5, and its dot product with the normal is 0.5.
        const glm::vec3 center = box->vertices[box->indices[t * 3]];
        const glm::vec3 normal = faceNormal(*box, t);
        // Outward: the face normal points the same way as the face's offset from the centre.
        EXPECT_GT(glm::dot(normal, center), 0.0f) << "triangle " << t;
        EXPECT_NEAR(glm::dot(normal, authored[box->indices[t * 3]]), 1.0f, 1e-5f);
    }
    box->recalculateNormals();
    for (std::size_t i = 0; i < authored.size(); ++i) EXPECT_NEAR(glm::dot(box->normals[i], authored[i]), 1.0f, 1e-5f);
}

TEST(Mesh, SharedVerticesGetSmoothNormalsAndOutOfRangeIndicesAreSkipped) {
    Mesh mesh;
    // Two triangles folded along the x axis, sharing an edge.
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    // The first triangle faces +y and the second -z. The third names vertex 9 of only four, and
    // must neither be read nor disturb the normals of vertices 0 and 1.
    mesh.indices = {0, 2, 1, 0, 1, 3, 0, 1, 9};
    mesh.recalculateNormals();
    EXPECT_NEAR(mesh.normals[2].y, 1.0f, 1e-5f);
    EXPECT_NEAR(mesh.normals[3].z, -1.0f, 1e-5f);
    const glm::vec3 shared = mesh.normals[0];
    EXPECT_NEAR(glm::length(shared), 1.0f, 1e-5f);
    EXPECT_NEAR(shared.y, -shared.z, 1e-5f) << "half way between the two faces";
}

TEST(Mesh, BoundsFollowTheVerticesAfterMarkChanged) {
    Mesh mesh;
    EXPECT_EQ(mesh.bounds().extents, glm::vec3(0.0f));
    mesh.vertices = {{-1, 2, 3}, {3, -2, 5}};
    const auto before = mesh.version();
    mesh.markChanged();
    EXPECT_GT(mesh.version(), before);
    EXPECT_EQ(mesh.bounds().min(), glm::vec3(-1, -2, 3));
    EXPECT_EQ(mesh.bounds().max(), glm::vec3(3, 2, 5));
}

TEST(Mesh, AppendTransformsMergesIntoOneDrawAndFillsMissingArrays) {
    Mesh combined;
    auto plain = std::make_shared<Mesh>();
    plain->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    plain->indices = {0, 1, 2};
    // Normals are given but colours are not, so the merge has to fill in colours for these three
    // vertices.
    plain->normals.assign(3, {0, 0, -1});
    auto coloured = makeBox(glm::vec3(0.5f), Color::red());

    combined.append(*plain);
    // The rotation applies first and the move second, so the box turns about its own centre and
    // then spans x from 9.5 to 10.5. The other order would swing it around the origin.
    combined.append(*coloured, glm::translate(glm::mat4(1.0f), {10, 0, 0}) *
                                   glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ASSERT_EQ(combined.vertexCount(), 27u);
    EXPECT_EQ(combined.subMeshCount(), 1);
    // The three plain vertices come first, so the box's indices are shifted by 3.
    EXPECT_EQ(combined.indices[3], 3u + coloured->indices[0]);
    ASSERT_EQ(combined.colors.size(), 27u) << "the plain part gets white";
    EXPECT_EQ(combined.colors[0], Color::white());
    EXPECT_EQ(combined.colors[5], Color::red());
    EXPECT_NEAR(combined.bounds().max().x, 10.5f, 1e-5f);
    EXPECT_NEAR(combined.bounds().min().x, 0.0f, 1e-5f);
    // Normals turn with the matrix: the box's +x face now faces −z.
    for (std::size_t i = 0; i < coloured->vertexCount(); ++i) {
        const glm::vec3 expected = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0))) * coloured->normals[i];
        EXPECT_NEAR(glm::distance(combined.normals[3 + i], expected), 0.0f, 1e-5f);
    }
}

TEST(Mesh, CopiesHaveTheirOwnIdsAndLargeIndexCountsStay32Bit) {
    Mesh a;
    // Each call adds one face of four vertices, 280000 in all. That is far beyond the 65535 a
    // 16-bit index can hold, so a narrower index would wrap.
    for (int i = 0; i < 70000; ++i) appendBox(a, {static_cast<float>(i), 0, 0}, glm::vec3(0.1f), Color::white(), FaceTop);
    const Mesh copy = a;
    EXPECT_NE(copy.uid(), a.uid());
    EXPECT_EQ(copy.indices.back(), 4u * 70000 - 1);
}

TEST(Mesh, SubMeshesDefaultToTheWholeIndexList) {
    Mesh mesh = *makeBox();
    EXPECT_EQ(mesh.subMesh(0).indexCount, 36u);
    // The two ranges, 6 and 30 indices, together cover the same 36 that the default range covers.
    mesh.subMeshes = {{0, 6}, {6, 30}};
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.subMesh(1).indexStart, 6u);
}

} // namespace
} // namespace engine
