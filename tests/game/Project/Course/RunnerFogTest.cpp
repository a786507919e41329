/*
 * Builds a fog sheet and a RunnerFog, steps the world and samples the sheet's alpha at points of
 * the course. Radius, alpha and colour are set inside the activation batch, since the checks right
 * after the first frame already expect the lane cleared; the colour is expected only later.
 */
#include "Project/Course/RunnerFog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/FogOfWar.h"

#include <gtest/gtest.h>

namespace {

class LevelFog : public ::testing::Test {
protected:
    RunnerFog& addFog(float radius) {
        engine::World::ActivationBatch batch(world);
        sheet = &engine::GameObject::create("Sheet").addComponent<engine::FogOfWar>();
        auto& fog = engine::GameObject::create("Fog").addComponent<RunnerFog>();
        fog.transform().setPosition({0, 3, 0});
        fog.radius = radius;
        fog.startFogAlpha = 0.85f;
        fog.color = engine::Color{0.8f, 0.45f, 0.35f, 1.0f};
        return fog;
    }
    engine::World world;
    // Null until addFog has run.
    engine::FogOfWar* sheet = nullptr;
};

TEST_F(LevelFog, ClearsTheLaneThinsTheFightAndHidesTheBanks) {
    RunnerFog& fog = addFog(7);
    world.frame(0.02);
    // Radius 7 reaches past x 5.5 on both sides of the lane, while x 15 lies outside it and keeps
    // startFogAlpha.
    const struct {
        glm::vec3 at;
        float alpha;
    } cases[] = {
        {{0, 0, 0}, 0.0f},   {{5.5f, 0, 120}, 0.0f}, {{-5.5f, 0, -300}, 0.0f}, // the lane, its whole length
        {{15, 0, 120}, 0.85f},                                                  // the banks
        {{30, 0, 400}, 0.25f},                                                  // the fight area
    };
    for (const auto& c : cases) EXPECT_NEAR(sheet->alphaAt(c.at), c.alpha, 0.01f) << c.at.x << ", " << c.at.z;
    EXPECT_FLOAT_EQ(fog.transform().position().x, -2.0f);
    EXPECT_NE(sheet->color().r, 0.8f) << "the colour waits";
    for (int i = 0; i < 80; ++i) world.frame(0.02);
    EXPECT_FLOAT_EQ(sheet->color().r, 0.8f);
}

// The lane is cleared in steps of (int radius) / 2: below 2 that step is 0 and the loop would never end.
TEST_F(LevelFog, ARadiusBelowTwoIsRaisedToTwoWithAWarning) {
    addFog(1.5f);
    // Opened after the fog is built, so the warning has to come from the frame itself. With the
    // radius raised to 2 the step is 2 / 2 = 1 and the clearing loop can advance.
    engine::LogCapture capture;
    world.frame(0.02);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "radius 1.5 is below 2"));
    EXPECT_NEAR(sheet->alphaAt({0, 0, 100}), 0.0f, 0.01f);
}

} // namespace
