/*
 * Clips quads against a mask rectangle and checks the area that is left, its winding and the data
 * stored with each vertex. Areas are compared with their sign, so one number covers both the size
 * of the cut and the direction of the triangles.
 */
#include "engine/ui/MeshClip.h"

#include "engine/render/TextLayout.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Twice the signed area of the mesh's triangles (seen from -z, as the UI is): the sign is the winding.
float signedArea(const Mesh& mesh) {
    float area = 0;
    // Written as i + 2 < size because size - 2 would wrap around for an empty index list, which
    // simply gives an area of 0.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
                        c = mesh.vertices[mesh.indices[i + 2]];
        area += (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    }
    return area;
}

Mesh quad(glm::vec2 lo, glm::vec2 hi) {
    Mesh mesh;
    // The corners go lower left, upper left, upper right, lower right.
    const glm::vec3 corners[4] = {{lo, 0}, {lo.x, hi.y, 0}, {hi, 0}, {hi.x, lo.y, 0}};
    appendQuad(mesh, corners, {0, 0, 1, 1}, Color::white());
    return mesh;
}

TEST(MeshClip, CutsToTheRectangleAndInterpolatesTheTextureCoordinates) {
    struct Case {
        const char* name;
        glm::vec2 maskMin, maskSize;
        float keptArea; // of the 10 × 10 quad
    };
    // The right half mask spans x 5 to 25 and overlaps the quad from 5 to 10 over its full height,
    // so 50 of 100 remain.
    const Case cases[] = {
        {"inside", {-5, -5}, {20, 20}, 100},
        {"right half", {5, -5}, {20, 20}, 50},
        {"a corner", {5, 5}, {20, 20}, 25},
        {"outside", {20, 20}, {5, 5}, 0},
    };
    for (const Case& c : cases) {
        Mesh mesh = quad({0, 0}, {10, 10});
        const float before = signedArea(mesh);
        // Both tail starts are 0, so the whole mesh is clipped, and the identity matrix puts mesh
        // and mask in the same space.
        clipMeshTail(mesh, 0, 0, glm::mat4(1.0f), RectTransform::Rect{c.maskMin, c.maskSize});
        EXPECT_NEAR(signedArea(mesh), before * c.keptArea / 100.0f, 1e-3f) << c.name; // same winding
        ASSERT_EQ(mesh.uv.size(), mesh.vertices.size()) << c.name;
        ASSERT_EQ(mesh.normals.size(), mesh.vertices.size()) << c.name;
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            EXPECT_GE(mesh.vertices[i].x, std::max(0.0f, c.maskMin.x) - 1e-4f) << c.name;
            // Texture coordinates run from 0 to 1 over 10 units, so a vertex made by a cut at x 5
            // must carry 0.5.
            EXPECT_NEAR(mesh.uv[i].x, mesh.vertices[i].x / 10.0f, 1e-5f) << c.name;
            EXPECT_NEAR(mesh.uv[i].y, mesh.vertices[i].y / 10.0f, 1e-5f) << c.name;
        }
    }
}

TEST(MeshClip, LeavesWhatCameBeforeTheTailAlone) {
    Mesh mesh = quad({100, 100}, {110, 110});
    // Taken before the second quad is appended, these sizes mark where the tail begins. The first
    // quad lies outside the mask, so it would vanish if it were clipped too.
    const std::size_t vertices = mesh.vertices.size(), indices = mesh.indices.size();
    const glm::vec3 corners[4] = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    appendQuad(mesh, corners, {0, 0, 1, 1}, Color::white());
    // The mask's space is the world moved by -5 in x: it keeps world x 5..10 of the tail.
    clipMeshTail(mesh, vertices, indices, glm::translate(glm::mat4(1.0f), glm::vec3(-5, 0, 0)),
                 RectTransform::Rect{{0, -50}, {100, 100}});
    for (std::size_t i = 0; i < vertices; ++i) EXPECT_GE(mesh.vertices[i].x, 100.0f);
    for (std::size_t i = indices; i < mesh.indices.size(); ++i) EXPECT_GE(mesh.vertices[mesh.indices[i]].x, 5.0f - 1e-4f);
    // The untouched quad keeps 100 and the tail 50, doubled to 300. The sign comes from a
    // reference quad, so the test does not depend on which winding appendQuad uses.
    EXPECT_NEAR(signedArea(mesh), 2 * (100.0f + 50.0f) * (signedArea(quad({0, 0}, {10, 10})) > 0 ? 1 : -1), 1e-3f);
}

} // namespace
} // namespace engine
