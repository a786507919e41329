/*
 * Checks how the JSON text of a voxel model becomes a grid, a palette, a pivot and named points.
 * Most tests parse a small document and compare single cells and counts, which fixes the axes, the
 * order in which shapes apply and where cells lie. The last test feeds broken documents and looks
 * for the place of the mistake in the error text.
 */
#include "engine/voxel/VoxelDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::VoxelDocument;
using engine::VoxelModelData;

// On a parse error the test fails with the message but goes on with an empty model, so nothing
// reads from an empty result.
VoxelModelData parsed(const std::string& text) {
    std::string error;
    auto model = VoxelDocument::parse(text, &error);
    EXPECT_TRUE(model) << error;
    return model ? std::move(*model) : VoxelModelData{};
}

TEST(VoxelDocument, LayersAreTopViewsStackedUpwardsWithTheFirstRowAtTheFront) {
    const auto model = parsed(R"({
        "palette": {"a": "#ff0000", "b": [0, 0, 1]},
        "layers": [ ["a..", "..b"], {"rows": ["b"], "repeat": 2} ]
    })");
    // Three columns wide and two rows deep; one layer plus one repeated twice makes a height of 3.
    EXPECT_EQ(model.grid.size(), glm::ivec3(3, 3, 2));
    EXPECT_EQ(model.grid.at({0, 0, 1}), 1); // first row, first column: front left
    EXPECT_EQ(model.grid.at({2, 0, 0}), 2); // last row: z = 0
    EXPECT_EQ(model.grid.at({0, 1, 0}), 2); // a one-row layer sits at the back
    EXPECT_EQ(model.grid.at({0, 2, 0}), 2);
    // Two cells in the bottom layer and one in each repeated layer. Grid values are palette
    // positions plus one, since 0 means empty, so value 1 is palette[0].
    EXPECT_EQ(model.grid.filledCount(), 4u);
    EXPECT_EQ(model.palette[0], (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(model.palette[1], (engine::Color{0, 0, 1, 1}));
}

TEST(VoxelDocument, ShapesApplyInOrderAndCarving) {
    const auto model = parsed(R"({
        "palette": {"w": "#ffffff", "r": "#ff0000"},
        "shapes": [
            {"type": "box", "from": [0, 0, 0], "to": [4, 4, 4], "color": "w"},
            {"type": "ellipsoid", "center": [2.5, 2.5, 2.5], "radii": [1, 1, 1], "color": "."},
            {"type": "box", "from": [0, 0, 0], "to": [0, 0, 0], "color": "r"}
        ]
    })");
    // Box corners are both inclusive, so 0 to 4 gives five cells per axis.
    EXPECT_EQ(model.grid.size(), glm::ivec3(5));
    // The dot colour empties cells that an earlier shape filled. Swapping the first two shapes
    // would leave the block solid.
    EXPECT_EQ(model.grid.at({2, 2, 2}), 0); // carved out
    EXPECT_EQ(model.grid.at({0, 0, 0}), 2); // painted over
    EXPECT_EQ(model.grid.at({4, 4, 4}), 1);
    // The unit ellipsoid covers the centre cell and its six face neighbours (centres at distance 1).
    EXPECT_EQ(model.grid.filledCount(), 125u - 7u);
}

TEST(VoxelDocument, ShapesReachingBelowZeroAreCutOff) {
    const auto model = parsed(R"({
        "palette": {"w": "#ffffff"},
        "shapes": [{"type": "ellipsoid", "center": [2, 0, 2], "radii": [2, 2, 2], "color": "w"}]
    })");
    // Cells count by their centres at half steps. Around x = 2 with radius 2, centres 0.5 to 3.5
    // lie inside, so four cells; upwards from y = 0 only 0.5 and 1.5 do. The half below zero is
    // dropped and does not shift the grid.
    EXPECT_EQ(model.grid.size(), glm::ivec3(4, 2, 4)); // the upper half: a dome
    EXPECT_TRUE(model.grid.filled({1, 0, 1}));
    EXPECT_TRUE(model.grid.filled({1, 1, 1}));
}

TEST(VoxelDocument, PivotAndPointsMapToLocalUnits) {
    const auto model = parsed(R"({
        "voxelSize": 0.5,
        "palette": {"w": "#ffffff"},
        "shapes": [{"type": "box", "from": [0, 0, 0], "to": [3, 1, 5], "color": "w"}],
        "points": [{"name": "ShootingPosition", "position": [2, 4, 6], "tag": "ShootingPosition"}]
    })");
    // The box is 4 x 2 x 6 cells, so half of x and z gives 2 and 3.
    EXPECT_EQ(model.pivot, glm::vec3(2, 0, 3)); // default: centre of x and z, bottom
    const auto* point = model.findPoint("ShootingPosition");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->tag, "ShootingPosition");
    // Subtracting the pivot gives (2, 4, 6) - (2, 0, 3) = (0, 4, 3), and the voxel size of 0.5
    // halves that. The point lies above the two cells of the grid, which is allowed.
    EXPECT_EQ(model.toLocal(point->position), glm::vec3(0, 2, 1.5f));
}

TEST(VoxelDocument, ErrorsNameThePlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Indices in messages count from 0: the x in the second row's second column is row 1 column 1.
    // Broken JSON names a line instead, as there is no key to point to yet.
    const Case cases[] = {
        {R"({"palette": {"a": "#fff"}})", "palette \"a\""},
        {R"({"palette": {"a": "#ffffff"}, "layers": [["a", "ax"]]})", "layers[0] row 1 column 1: 'x' is not in the palette"},
        {R"({"palette": {"a": "#ffffff"}, "colour": 1})", "unknown key \"colour\""},
        {R"({"palette": {"a": "#ffffff"}, "shapes": [{"type": "box", "from": [2, 0, 0], "to": [1, 0, 0], "color": "a"}]})",
         "shapes[0]: \"to\" must not be below \"from\""},
        {R"({"palette": {"a": "#ffffff"}, "shapes": [{"type": "box", "from": [0, 0, 0], "to": [600, 0, 0], "color": "a"}]})",
         "shapes[0]: reaches beyond"},
        {R"({"palette": {"a": "#ffffff"}, "shapes": [{"type": "cone", "color": "a"}]})", "\"type\" is \"box\" or \"ellipsoid\""},
        {R"({"palette": {"a": "#ffffff"}, "size": [1, 1, 1], "layers": [["aa"]]})", "size: smaller than"},
        {R"({"palette": {"a": "#ffffff"}, "points": [{"name": "P", "position": [0, 0, 0]}, {"name": "P", "position": [1, 1, 1]}]})",
         "points[1]: a second point named \"P\""},
        {R"({"layers": []})", "missing \"palette\""},
        {R"({"palette": {"a": "#ffffff"}, "voxelSize": 0})", "voxelSize: must be above 0"},
        {R"({"palette": )", "line 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(VoxelDocument::parse(c.text, &error)) << c.text;
        // Only a fragment has to match, so the rest of a message can be reworded freely.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "error: " << error << "\nfor: " << c.text;
    }
}

} // namespace
