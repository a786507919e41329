/*
 * Loads voxel documents into assets that hold both the parsed data and its mesh. The registered
 * loader calls loadFile, which checks the path, reads the text and hands it to fromText for
 * parsing. A bad path, an absent file or a parse error becomes a ContentError.
 */
#include "engine/voxel/VoxelModelAsset.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/storage/Resources.h"
#include "engine/voxel/VoxelDocument.h"
#include "engine/voxel/VoxelMeshBuilder.h"

namespace engine {
namespace {

// The constant exists for its initialiser, which registers the loader during static
// initialisation.
[[maybe_unused]] const bool registered = [] {
    AssetRegistry::registerLoader<VoxelModelAsset>(
        [](const std::string& path) { return VoxelModelAsset::loadFile(path); });
    return true;
}();

} // namespace

// The mesh is built from the member data_, not the moved-from parameter, so data_ must stay
// declared before mesh_.
VoxelModelAsset::VoxelModelAsset(VoxelModelData data)
    : data_(std::move(data)), mesh_(VoxelMeshBuilder::build(data_)) {}

std::shared_ptr<VoxelModelAsset> VoxelModelAsset::load(std::string_view path) {
    return AssetRegistry::load<VoxelModelAsset>(path);
}

std::shared_ptr<VoxelModelAsset> VoxelModelAsset::loadFile(const std::string& path) {
    if (!Resources::isSafeRelativePath(path)) throw ContentError("'" + path + "' is not a path inside content/");
    const auto text = Resources::loadContentFile(path);
    if (!text) throw ContentError("no voxel model file 'content/" + path + "'");
    return fromText(*text, "content/" + path);
}

std::shared_ptr<VoxelModelAsset> VoxelModelAsset::fromText(std::string_view text, const std::string& file) {
    std::string error;
    auto data = VoxelDocument::parse(text, &error);
    if (!data) throw ContentError(file + ": " + error);
    return std::make_shared<VoxelModelAsset>(std::move(*data));
}

} // namespace engine
