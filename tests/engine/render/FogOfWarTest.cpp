/*
 * Paints opacity into a fog sheet at world positions, reads it back with alphaAt and checks the
 * draw item the sheet hands to a camera. addSheet fixes the area and texel size before any
 * painting, and the fixture's World gives each test its own scene. The texture's version shows
 * whether a paint call changed anything.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FogOfWar.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class FogSheet : public ::testing::Test {
protected:
    FogOfWar& addSheet() {
        // The batch stays open until the return, so the area and texel size are set before it
        // closes.
        World::ActivationBatch batch(world);
        auto& fog = GameObject::create("Fog").addComponent<FogOfWar>();
        // The two values are x and z: 40 by 80 units, at one unit a texel, give the 40 by 80
        // texture checked below.
        fog.areaMin = {-20, -20};
        fog.areaMax = {20, 60};
        fog.texelSize = 1.0f;
        return fog;
    }
    World world;
};

TEST_F(FogSheet, CirclesSetTheOpacityInsideThemInWorldSpace) {
    FogOfWar& fog = addSheet();
    fog.gameObject().transform().setPosition({7, 3, 7}); // the object's place does not move the sheet
    EXPECT_FLOAT_EQ(fog.alphaAt({0, 0, 0}), 0.0f) << "a new sheet is clear";
    fog.setAlpha({0, 0, 0}, 500, 0.85f);
    // The later circle overwrites the earlier one: x = 4.4 lies within its radius of 5, while z =
    // 15.6 is 5.6 from the centre and keeps 0.85.
    fog.setAlpha({0, 0, 10}, 5, 0.0f);
    const struct {
        glm::vec3 at;
        float alpha;
    } cases[] = {
        {{0, 0, 10}, 0.0f},     {{4.4f, 0, 10}, 0.0f}, {{0, 0, 15.6f}, 0.85f},
        {{-19, 0, -19}, 0.85f}, {{0, 0, 59.5f}, 0.85f}, {{25, 0, 0}, 0.0f}, // off the sheet
    };
    for (const auto& c : cases) EXPECT_NEAR(fog.alphaAt(c.at), c.alpha, 0.01f) << c.at.x << ", " << c.at.z;
}

TEST_F(FogSheet, CirclesOffTheSheetOrWithNoRadiusChangeNothing) {
    FogOfWar& fog = addSheet();
    fog.setAlpha({0, 0, 0}, 500, 0.5f);
    const std::uint64_t version = fog.material().texture->version();
    fog.setAlpha({100, 0, 0}, 5, 0.0f);
    fog.setAlpha({0, 0, 0}, 0, 0.0f);
    fog.setAlpha({0, 0, 0}, 5, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(fog.material().texture->version(), version);
    EXPECT_NEAR(fog.alphaAt({0, 0, 0}), 0.5f, 0.01f);
}

TEST_F(FogSheet, TheWholeSheetIsOneTransparentDrawThatTakesItsColour) {
    FogOfWar& fog = addSheet();
    EXPECT_EQ(FogOfWar::instance(), &fog);
    fog.setColor(Color{0.45f, 0.4f, 0.7f, 1.0f});
    Camera& camera = GameObject::create("Camera").addComponent<Camera>();
    std::vector<DrawItem> items;
    fog.collectDraws(camera, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].material->isTransparent());
    EXPECT_FLOAT_EQ(items[0].material->color.b, 0.7f);
    EXPECT_EQ(items[0].material->texture->width(), 40);
    EXPECT_EQ(items[0].material->texture->height(), 80);
    fog.setEnabled(false);
    EXPECT_EQ(FogOfWar::instance(), nullptr);
}

} // namespace
} // namespace engine
