/*
 * Opens an SDL window with an OpenGL context and hands that context to a rendering backend.
 * Opening tries desktop OpenGL first and GLES second, and the kind that worked is kept for the
 * backend. The handles own the video subsystem, window and context together, so an early return
 * from a half-finished open releases just what was made.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlSubsystem.h"
#include "engine/render/gl/GlBackend.h"

#include <SDL2/SDL.h>

namespace engine {

// The video subsystem is declared first, so it is let go after the context and the window.
struct Window::Handles {
    std::unique_ptr<SdlSubsystem> video;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    // Runs before the members are destroyed: the context goes first, then its window, and the
    // video subsystem last.
    ~Handles() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

namespace {

// SDL applies these attributes when a window is created, so this has to run before each
// SDL_CreateWindow. The reset keeps one attempt's settings out of the next.
void requestContext(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

} // namespace

Window::Window() : handles_(std::make_unique<Handles>()), contextAlive_(std::make_shared<int>(1)) {}

// The body runs before handles_ is destroyed, so this hold is dropped while the context still
// exists.
Window::~Window() {
    contextAlive_.reset(); // GL objects die with the context from here on
}

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    // Touches are read as touches and the mouse as the mouse: no synthesised duplicates either way.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    std::unique_ptr<Window> window(new Window());
    Handles& h = *window->handles_;
    std::string error;
    h.video = SdlSubsystem::start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error);
    if (!h.video) {
        log::error("No video: {}", error);
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Desktop 3.3 core is tried first, then GLES 3.0.
    for (const bool gles : {false, true}) {
        requestContext(gles);
        h.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                    options.height, flags);
        if (!h.window) continue;
        h.context = SDL_GL_CreateContext(h.window);
        if (h.context) {
            window->gles_ = gles;
            break;
        }
        // The window was created for the failed profile, so the next attempt needs a new one.
        // Clearing the pointer keeps the handles from destroying it twice.
        SDL_DestroyWindow(h.window);
        h.window = nullptr;
    }
    if (!h.window || !h.context) {
        log::error("No OpenGL 3.3 or GLES 3.0 window ({}): {}", SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no driver",
                   SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(h.window, h.context);
    // A refused swap interval isn't fatal, and is logged only if vsync was asked for.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        log::debug("No vsync here; the frame limiter keeps the pace");
    log::info("Window {}x{} on the '{}' video driver", options.width, options.height, SDL_GetCurrentVideoDriver());
    return window;
}

// In window units, which can differ from pixels on a high-DPI display: 800x600 here may be
// 1600x1200 in drawableSize.
glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(handles_->window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(handles_->window, &w, &h);
    // At least 1 by 1, so an aspect ratio taken from it can't divide by zero.
    return {std::max(1, w), std::max(1, h)};
}

std::uint32_t Window::id() const { return SDL_GetWindowID(handles_->window); }

void Window::swapBuffers() { SDL_GL_SwapWindow(handles_->window); }

std::unique_ptr<GpuBackend> Window::createBackend() {
    GlBackend::Options options;
    options.loader = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    // Captures this window by pointer, so the callback must not be called after the window is
    // gone.
    options.drawableSize = [this] { return drawableSize(); };
    options.contextAlive = contextAlive_;
    options.gles = gles_;
    return GlBackend::create(std::move(options));
}

} // namespace engine
