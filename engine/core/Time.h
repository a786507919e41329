/*
 * Gives static access to the clock of whichever world is current, looking the world up on each
 * call so that results follow a change of world.
 */
#pragma once
#include "engine/core/World.h"

namespace engine {

// The current world's clock, the way game code reads it.
struct Time {
    static float deltaTime() { return World::current().clock().deltaTime; }
    static float unscaledDeltaTime() { return World::current().clock().unscaledDeltaTime; }
    // The float gets coarser as time grows: at 131072 seconds its step is already 1/64 second,
    // where timeAsDouble stays fine.
    static float time() { return static_cast<float>(World::current().clock().time); }
    static double timeAsDouble() { return World::current().clock().time; }
    static float unscaledTime() { return static_cast<float>(World::current().clock().unscaledTime); }
    static float fixedDeltaTime() { return World::current().clock().fixedDeltaTime; }
    static float timeScale() { return World::current().clock().timeScale; }
    static void setTimeScale(float scale) { World::current().clock().timeScale = scale < 0 ? 0 : scale; }
    static float timeSinceLevelLoad() {
        const Clock& clock = World::current().clock();
        // Subtracting as doubles before narrowing keeps short spans precise late in a long run.
        return static_cast<float>(clock.time - clock.sceneLoadTime);
    }
    static long frameCount() { return World::current().clock().frameCount; }
    static void setTargetFrameRate(int fps) { World::current().clock().targetFrameRate = fps; }
};

} // namespace engine
