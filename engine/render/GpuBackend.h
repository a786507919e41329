#pragma once
#include "engine/render/DrawItem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderStats.h"

#include <optional>

namespace engine {

// Per-view values every draw of a pass shares.
struct ViewUniforms {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 lightDirection{0.3f, -1.0f, 0.4f}; // the way light travels
    Color lightColor = Color::white();
    bool hasLight = true;
    EnvironmentSettings environment;
    float time = 0;
    bool screenSpace = false; // UI: no lighting or fog, no culling
};

// What the render system needs from a GPU. The GL implementation lives in GlBackend; tests use a
// recording fake; with none (headless) nothing is drawn.
class GpuBackend {
public:
    virtual ~GpuBackend() = default;

    // Pixels of the window's drawable area.
    virtual glm::ivec2 drawableSize() const = 0;
    // Starts drawing into the window (or the bound off-screen target) of `size` pixels.
    virtual void beginFrame(glm::ivec2 size) = 0;
    virtual void setViewport(glm::ivec4 rect) = 0; // x, y, width, height from the bottom-left
    virtual void clear(bool color, Color clearColor, bool depth) = 0;
    virtual void setView(const ViewUniforms& view) = 0;
    virtual void draw(const DrawItem& item) = 0;
    virtual void endFrame() = 0;
    // Blocks until the GPU has finished what it was given (benchmarks time whole frames with it).
    virtual void waitIdle() {}

    // An off-screen target for screenshots; drawing goes there until endOffscreen().
    virtual bool beginOffscreen(glm::ivec2 size) = 0;
    virtual std::optional<Bitmap> readOffscreen() = 0; // RGBA, top row first
    virtual void endOffscreen() = 0;

    RenderStats& stats() { return stats_; }

protected:
    RenderStats stats_;
};

} // namespace engine
