#pragma once
#include <string>

namespace engine {

// A screenshot of the current world, for game code (`superSize` multiplies the window size).
struct ScreenCapture {
    static bool captureScreenshot(const std::string& path, int superSize = 1);
};

} // namespace engine
