#pragma once
#include "engine/content/Asset.h"
#include "engine/geometry/Mesh.h"
#include "engine/voxel/VoxelModelData.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A voxel model document and its built mesh, loaded once per path through the AssetRegistry
// ("@models/speedboat.vox.json"). Every object showing the model shares the one mesh.
class VoxelModelAsset : public Asset {
public:
    explicit VoxelModelAsset(VoxelModelData data);

    const VoxelModelData& data() const { return data_; }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

    // Through the asset cache; nullptr (logged) when the document is missing or wrong.
    static std::shared_ptr<VoxelModelAsset> load(std::string_view path);
    // Reads and builds now (the registry's loader); throws ContentError naming the file on failure.
    static std::shared_ptr<VoxelModelAsset> loadFile(const std::string& path);
    // From document text; `file` only names it in the error.
    static std::shared_ptr<VoxelModelAsset> fromText(std::string_view text, const std::string& file);

private:
    VoxelModelData data_;
    std::shared_ptr<Mesh> mesh_;
};

} // namespace engine
