#pragma once
#include <memory>

namespace engine {
class Material;
class Texture;
} // namespace engine

// The one lit material of the voxels that look up a colour table: monsters and shields built from the
// same table share it (and so batch together).
class VoxelMaterial {
public:
    static std::shared_ptr<engine::Material> ForPalette(const std::shared_ptr<engine::Texture>& palette);
};
