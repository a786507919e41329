#pragma once
#include "engine/core/World.h"
#include "engine/render/CanvasSource.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/DrawItem.h"
#include "engine/render/GpuBackend.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ScreenCapture.h" // what game code uses for screenshots

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Advances particles and animators each frame and, when it has a GPU, draws every enabled camera by
// depth and then the overlay UI. With no GPU (headless) it still advances them and draws nothing.
class RenderSystem final : public WorldSystem {
public:
    explicit RenderSystem(World& world, std::unique_ptr<GpuBackend> backend = nullptr);
    ~RenderSystem() override;

    bool hasGpu() const { return backend_ != nullptr; }
    GpuBackend* backend() const { return backend_.get(); }
    void setCanvasSource(CanvasSource* source) { canvasSource_ = source; }

    void update(float deltaTime) override;
    void render() override;

    // Draws the current state into an off-screen target of scale × the window size and writes it as an
    // RGB PNG. False (logged) with no GPU or when writing fails.
    bool screenshot(const std::string& path, int scale = 1);
    std::optional<Bitmap> renderToImage(int scale = 1);

    // Opaque items that share a material are drawn combined (on by default).
    void setBatching(bool on) { batching_ = on; }

    // Counters of the last frame drawn (screenshots included).
    const RenderStats& stats() const { return stats_; }
    // Screen size the frame is laid out for (Input's screen size).
    static glm::vec2 logicalScreenSize();

private:
    void renderFrame(glm::ivec2 targetSize);
    void drawCamera(const Camera& camera, glm::ivec2 targetSize, const std::vector<CanvasDraw>& canvases);
    void drawOverlay(glm::ivec2 targetSize, const std::vector<CanvasDraw>& canvases);
    ViewUniforms viewFor(const Camera& camera, float aspect) const;

    World& world_;
    std::unique_ptr<GpuBackend> backend_;
    CanvasSource* canvasSource_ = nullptr;
    RenderStats stats_;
    std::vector<DrawItem> items_;
    DrawBatcher batcher_;
    bool batching_ = true;
};

} // namespace engine
