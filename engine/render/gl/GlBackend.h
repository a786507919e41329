#pragma once
#include "engine/render/GpuBackend.h"
#include "engine/render/gl/GlLoader.h"

#include <functional>
#include <memory>

namespace engine {

// The OpenGL 3.3 core / GLES 3.0 implementation of GpuBackend. Meshes and textures upload on first
// use and again when their version changes; resources unused for a while are released.
class GlBackend final : public GpuBackend {
public:
    struct Options {
        GlProcLoader loader = nullptr;
        std::function<glm::ivec2()> drawableSize;
        std::weak_ptr<void> contextAlive; // GL objects are released only while the context lives
        bool gles = false;
    };

    // Null (logged) when functions are missing or the shaders do not build.
    static std::unique_ptr<GlBackend> create(Options options);
    ~GlBackend() override;

    glm::ivec2 drawableSize() const override;
    void beginFrame(glm::ivec2 size) override;
    void setViewport(glm::ivec4 rect) override;
    void clear(bool color, Color clearColor, bool depth) override;
    void setView(const ViewUniforms& view) override;
    void draw(const DrawItem& item) override;
    void endFrame() override;
    void waitIdle() override;
    bool beginOffscreen(glm::ivec2 size) override;
    std::optional<Bitmap> readOffscreen() override;
    void endOffscreen() override;

private:
    struct Impl;
    explicit GlBackend(Options options);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
