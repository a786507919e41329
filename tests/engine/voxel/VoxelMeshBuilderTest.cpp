/*
 * Checks the mesh built from a parsed voxel model: which faces it keeps, how it merges them, and
 * the winding, colours and position of the result. Models are written as short JSON documents and
 * go through the document parser first, so a parser failure shows up here too. Larger shapes are
 * compared with a plain count of exposed cell faces, while small ones have quad counts worked out
 * by hand.
 */
#include "engine/voxel/VoxelMeshBuilder.h"

#include "engine/voxel/VoxelDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::Color;
using engine::Mesh;
using engine::VoxelModelData;

// After a parse error the test is marked as failed but carries on with an empty model.
VoxelModelData model(const std::string& text) {
    std::string error;
    auto made = engine::VoxelDocument::parse(text, &error);
    EXPECT_TRUE(made) << error;
    return made ? std::move(*made) : VoxelModelData{};
}

// Each quad is two triangles, so six indices.
int quadCount(const Mesh& mesh) { return static_cast<int>(mesh.indices.size() / 6); }

float surfaceArea(const Mesh& mesh) {
    float area = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
                        c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product of two edges is as long as the parallelogram they span; the triangle
        // is half of it.
        area += glm::length(glm::cross(b - a, c - a)) * 0.5f;
    }
    return area;
}

// Faces of filled cells that look into empty space, counted one by one.
int exposedFaces(const VoxelModelData& data) {
    int faces = 0;
    const glm::ivec3 size = data.grid.size();
    const glm::ivec3 steps[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Neighbours of border cells lie outside the grid and are looked up as well; the count relies
    // on them reading as empty.
    for (int y = 0; y < size.y; ++y)
        for (int z = 0; z < size.z; ++z)
            for (int x = 0; x < size.x; ++x)
                for (const glm::ivec3& step : steps)
                    if (data.grid.filled({x, y, z}) && !data.grid.filled(glm::ivec3(x, y, z) + step)) ++faces;
    return faces;
}

TEST(VoxelMeshBuilder, DropsHiddenFacesAndMergesOneColourPlanes) {
    struct Case {
        const char* name;
        const char* layers;
        int quads;
    };
    // Two colours in a row give the two end faces plus four long sides split in two, 2 + 8 = 10.
    // The L has six side walls, and its top and bottom each need two rectangles, 6 + 4 = 10. The
    // other colour inside the 3x3x3 block is fully hidden and adds nothing.
    const Case cases[] = {
        {"one voxel", R"([["a"]])", 6},
        {"two voxels of one colour", R"([["aa"]])", 6},
        {"two voxels of two colours", R"([["ab"]])", 10},
        {"a solid 3x3x3 block hides its centre", R"([["aaa","aaa","aaa"],["aaa","aba","aaa"],["aaa","aaa","aaa"]])", 6},
        {"an L shape", R"([["aa","a."]])", 10},
    };
    for (const Case& c : cases) {
        const auto data = model(std::string(R"({"palette": {"a": "#ffffff", "b": "#ff0000"}, "layers": )") + c.layers + "}");
        const auto mesh = engine::VoxelMeshBuilder::build(data);
        EXPECT_EQ(quadCount(*mesh), c.quads) << c.name;
        // Four vertices for each quad: neighbouring quads don't share corners, even where they
        // meet.
        EXPECT_EQ(mesh->vertices.size(), static_cast<std::size_t>(c.quads) * 4) << c.name;
    }
}

TEST(VoxelMeshBuilder, MergedQuadsCoverExactlyTheExposedSurface) {
    // Curved outlines, a band of a second colour and a carved hollow give the merging many
    // irregular edges to deal with.
    const auto data = model(R"({
        "voxelSize": 0.5,
        "palette": {"a": "#ffffff", "b": "#336699"},
        "shapes": [
            {"type": "ellipsoid", "center": [6, 4, 7], "radii": [5.5, 3.5, 6.5], "color": "a"},
            {"type": "box", "from": [3, 2, 0], "to": [8, 3, 13], "color": "b"},
            {"type": "ellipsoid", "center": [6, 6, 7], "radii": [2, 2, 3], "color": "."}
        ]
    })");
    const auto mesh = engine::VoxelMeshBuilder::build(data);
    // A cell face measures 0.5 x 0.5 = 0.25. A gap would make the area too small, and a hidden or
    // doubled face would make it too large.
    EXPECT_NEAR(surfaceArea(*mesh), exposedFaces(data) * 0.25f, 1e-3f);
    EXPECT_LT(quadCount(*mesh), exposedFaces(data)); // merging happened
}

TEST(VoxelMeshBuilder, FrontFacesWindClockwiseAlongTheirNormals) {
    // The two layers differ, so steps and overhangs give faces in all six directions.
    const auto data = model(R"({"palette": {"a": "#ffffff"}, "layers": [["aa.", ".aa"], [".a."]]})");
    const auto mesh = engine::VoxelMeshBuilder::build(data);
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const glm::vec3 a = mesh->vertices[mesh->indices[i]], b = mesh->vertices[mesh->indices[i + 1]],
                        c = mesh->vertices[mesh->indices[i + 2]];
        // The cross product of the edges, taken in index order, must point the same way as the
        // stored normal. Swapping two indices of a triangle would flip its sign.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh->normals[mesh->indices[i]]), 0.0f) << "triangle " << i / 3;
    }
}

TEST(VoxelMeshBuilder, BakesTheShadeOfEachFaceDirection) {
    const auto data = model(R"({"palette": {"a": [0.8, 0.4, 1.0]}, "layers": [["a"]]})");
    const auto mesh = engine::VoxelMeshBuilder::build(data);
    struct Case {
        glm::vec3 normal;
        float shade;
    };
    // The top keeps the full colour, the underside is darkest, and opposite sides are equal. For
    // the +x face, red becomes 0.8 * 0.85 = 0.68.
    const Case cases[] = {{{0, 1, 0}, 1.0f},  {{0, -1, 0}, 0.6f}, {{1, 0, 0}, 0.85f},
                          {{-1, 0, 0}, 0.85f}, {{0, 0, 1}, 0.75f}, {{0, 0, -1}, 0.75f}};
    for (const Case& c : cases) {
        int seen = 0;
        for (std::size_t v = 0; v < mesh->vertices.size(); ++v) {
            // An exact comparison, so the builder has to store pure axis vectors as normals.
            if (mesh->normals[v] != c.normal) continue;
            ++seen;
            EXPECT_FLOAT_EQ(mesh->colors[v].r, 0.8f * c.shade);
            EXPECT_FLOAT_EQ(mesh->colors[v].g, 0.4f * c.shade);
            EXPECT_FLOAT_EQ(mesh->colors[v].b, 1.0f * c.shade);
            // The shade applies to the colour only; alpha stays at 1.
            EXPECT_FLOAT_EQ(mesh->colors[v].a, 1.0f);
        }
        // One quad for each direction. A direction that is missing from the mesh would otherwise
        // pass without a single colour being compared.
        EXPECT_EQ(seen, 4) << "normal " << c.normal.x << " " << c.normal.y << " " << c.normal.z;
    }
}

TEST(VoxelMeshBuilder, PlacesTheModelAroundItsPivot) {
    const auto data = model(R"({"voxelSize": 0.25, "palette": {"a": "#ffffff"}, "layers": [["aaaa", "aaaa"], ["aaaa", "aaaa"]]})");
    const auto mesh = engine::VoxelMeshBuilder::build(data);
    // The model is 4 x 2 x 2 cells of 0.25, so 1 x 0.5 x 0.5. The default pivot at the centre of
    // the bottom puts x at -0.5..0.5, y at 0..0.5 and z at -0.25..0.25. Multiples of 0.25 are
    // exact in floats, so plain equality works.
    EXPECT_EQ(mesh->bounds().min(), glm::vec3(-0.5f, 0.0f, -0.25f));
    EXPECT_EQ(mesh->bounds().max(), glm::vec3(0.5f, 0.5f, 0.25f));
}

} // namespace
