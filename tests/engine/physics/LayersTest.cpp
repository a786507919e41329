/*
 * Checks the global layer table: names looked up in both directions, masks built from names, the
 * pairwise collision matrix, and a replacement table read from JSON. The table is static state
 * shared by the whole process, so the fixture loads the shipped file before each test and resets
 * it afterwards. That lets a test rename layers or switch pairs off without affecting the next
 * one.
 */
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/LayerTableFile.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class LayersTest : public ::testing::Test {
protected:
    LayersTest() { Layers::load(); } // the shipped content/config/layers.json
    ~LayersTest() override { Layers::reset(); }
};

} // namespace

TEST_F(LayersTest, ShippedNamesSitWhereTheContentExpectsThem) {
    const std::pair<const char*, int> expected[] = {{"Default", 0}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5},
                                                    {"Projectile", 6}, {"Player", 8}, {"Gate", 9}, {"Monster", 15}};
    for (const auto& [name, layer] : expected) {
        EXPECT_EQ(Layers::nameToLayer(name), layer) << name;
        EXPECT_EQ(Layers::layerToName(layer), name);
    }
    EXPECT_EQ(Layers::nameToLayer("Nowhere"), -1);
    EXPECT_EQ(Layers::nameToLayer(""), -1);
    EXPECT_EQ(Layers::layerToName(31), "");
    // One past the last bit of a 32-bit mask: out of range reads like unnamed.
    EXPECT_EQ(Layers::layerToName(32), "");
}

TEST_F(LayersTest, MasksFromNames) {
    EXPECT_EQ(Layers::mask({"Player", "Gate"}), (1u << 8) | (1u << 9));
    LogCapture capture;
    // An unknown name adds no bit and costs a warning, leaving the known bit 8 alone.
    EXPECT_EQ(Layers::mask({"Player", "Nowhere"}), 1u << 8);
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "Nowhere"));
    // Together these two checks fix the whole mask: bit 2 is clear and every other bit is set.
    EXPECT_EQ(Layers::defaultRaycastMask() & (1u << 2), 0u);
    EXPECT_EQ(Layers::defaultRaycastMask() | (1u << 2), Layers::kAllLayers);
}

TEST_F(LayersTest, CollisionMatrixIsSymmetricAndCounted) {
    const auto before = Layers::changeCount();
    EXPECT_TRUE(Layers::collides(8, 9));
    Layers::setCollision(8, 9, false);
    // Set as (8, 9) but read as (9, 8), which proves the symmetry.
    EXPECT_FALSE(Layers::collides(9, 8));
    EXPECT_EQ(Layers::collisionMask(8) & (1u << 9), 0u);
    EXPECT_TRUE(Layers::collides(8, 8));
    EXPECT_GT(Layers::changeCount(), before);
    EXPECT_FALSE(Layers::collides(-1, 0));
}

TEST_F(LayersTest, DocumentNamesLayersAndIgnoresPairs) {
    LogCapture capture;
    const auto document = JsonReader::parse(R"({
        "layers": {"3": "Fog", "8": "Boat", "x": "Broken"},
        "ignoreCollisions": [["Fog", "Boat"], ["Fog", "Missing"]]
    })");
    ASSERT_TRUE(document);
    LayerTableFile::loadFrom(*document);
    EXPECT_EQ(Layers::nameToLayer("Boat"), 8);
    EXPECT_EQ(Layers::nameToLayer("Player"), -1); // a document replaces the names
    EXPECT_FALSE(Layers::collides(3, 8));
    EXPECT_TRUE(Layers::collides(3, 3));
    // Bad entries are skipped with a warning while the good ones around them still load.
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "'x'"));
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "collision pair"));
}
