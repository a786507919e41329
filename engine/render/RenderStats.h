#pragma once
#include <cstdint>

namespace engine {

// What the last rendered frame cost.
struct RenderStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    std::int64_t bytesUploaded = 0; // vertex, index and texture data sent to the GPU
    int meshUploads = 0;
    int textureUploads = 0;
    int cameras = 0;
    int culledRenderers = 0;
};

} // namespace engine
