#pragma once

namespace engine {

// What a frame driver needs to know of the run.
struct DriverOptions {
    int windowWidth = 540;
    int windowHeight = 960;
    double fixedDelta = 0; // seconds per frame (0: 1/60 headless, the wall clock in a window)

    double frameDelta() const { return fixedDelta > 0 ? fixedDelta : 1.0 / 60.0; }
};

} // namespace engine
