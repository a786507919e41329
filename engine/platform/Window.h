#pragma once
#include "engine/render/GpuBackend.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Wakefire";
    bool resizable = true;
    bool hidden = false; // tests and off-screen runs
    bool vsync = true;
};

// An SDL window with an OpenGL context (3.3 core, else GLES 3.0). With SDL_VIDEODRIVER=offscreen the
// same path runs with no display. The window must outlive the render system made from it.
class Window {
public:
    // Null (logged) when no window or context can be made.
    static std::unique_ptr<Window> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Window size in screen coordinates and the drawable size in pixels (they differ on dense displays).
    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;
    bool isGles() const { return gles_; }
    std::uint32_t id() const;

    void swapBuffers();
    // The renderer for this window's context; null (logged) when the context lacks something.
    std::unique_ptr<GpuBackend> createBackend();

private:
    struct Handles;
    Window();
    std::unique_ptr<Handles> handles_;
    std::shared_ptr<int> contextAlive_;
    bool gles_ = false;
};

} // namespace engine
