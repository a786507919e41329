/*
 * Checks that a voxel model component gives its game object a mesh, a renderer and one child for
 * each named point, and that model assets load by path. The component tests feed it the small
 * model that boatAsset parses from text, so they need no content files. The registry tests ask for
 * a path with no file behind it, then walk the content folder and load each model found there.
 */
#include "support/MissingPrerequisite.h"
#include "engine/voxel/VoxelModel.h"

#include "engine/content/AssetRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::GameObject;
using engine::VoxelModel;
using engine::VoxelModelAsset;

// One layer of two by two voxels, each half a unit wide, so the footprint is one unit square. Both
// points are given in voxels, not in units.
std::shared_ptr<VoxelModelAsset> boatAsset() {
    return VoxelModelAsset::fromText(R"({
        "voxelSize": 0.5,
        "palette": {"w": "#ffffff"},
        "layers": [["ww", "ww"]],
        "points": [{"name": "ShootingPosition", "position": [1, 2, 2], "tag": "ShootingPosition"},
                   {"name": "Wake", "position": [1, 0, 0]}]
    })", "test");
}

TEST(VoxelModel, BuildsItsRendererAndNamedPointsWhenCreated) {
    engine::World world;
    GameObject& boat = GameObject::create("Boat");
    // Set before the component is added, so that the point objects it builds can take the layer
    // over.
    boat.setLayer(8);
    auto& model = boat.addComponent<VoxelModel>();
    model.model = boatAsset();
    model.setModel(model.model);

    auto* filter = boat.getComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->mesh(), model.model->mesh());
    ASSERT_NE(boat.getComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_TRUE(boat.getComponent<engine::MeshRenderer>()->sharedMaterial()->vertexColors);

    engine::Transform* muzzle = boat.transform().find("ShootingPosition");
    ASSERT_NE(muzzle, nullptr);
    // Voxel position (1, 2, 2) times 0.5 is (0.5, 1, 1). Taking off half the footprint, 0.5 in x
    // and z, leaves (0, 1, 0.5), so the model is centred sideways but keeps its height from the
    // bottom.
    EXPECT_EQ(muzzle->localPosition(), glm::vec3(0, 1, 0.5f));
    EXPECT_EQ(muzzle->gameObject().tag(), "ShootingPosition");
    EXPECT_EQ(muzzle->gameObject().layer(), 8);
    EXPECT_EQ(boat.transform().childCount(), 2);
}

TEST(VoxelModel, KeepsAnAuthoredChildAndAddsNoSecondOne) {
    engine::World world;
    GameObject& boat = GameObject::create("Boat");
    GameObject& authored = GameObject::create("ShootingPosition");
    authored.transform().setParent(&boat.transform(), false);
    // Height 5 differs from the 1 that the asset gives this point, so an overwritten position
    // would show.
    authored.transform().setLocalPosition({0, 5, 0});

    auto& model = boat.addComponent<VoxelModel>();
    model.setModel(boatAsset());
    model.setModel(model.model); // building twice adds nothing either

    // The authored child and the new "Wake".
    EXPECT_EQ(boat.transform().childCount(), 2);
    EXPECT_EQ(boat.transform().find("ShootingPosition"), &authored.transform());
    EXPECT_EQ(authored.transform().localPosition(), glm::vec3(0, 5, 0));
}

TEST(VoxelModel, ModelsLoadThroughTheAssetRegistryByPath) {
    std::string error;
    const auto missing = engine::AssetRegistry::tryLoad<VoxelModelAsset>("@models/no-such-model.vox.json", &error);
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(error.find("no voxel model file"), std::string::npos) << error;
}

// Every shipped model must parse and stay small enough to draw many of.
TEST(VoxelModel, EveryShippedModelLoads) {
    const auto folder = engine::Resources::contentRoot() / "models";
    // The iterator below would throw on a folder that does not exist.
    if (!std::filesystem::exists(folder)) WAKEFIRE_MISSING_PREREQUISITE("no content/models");
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".vox.json")) continue;
        const std::string path = "models/" + std::filesystem::relative(entry.path(), folder).generic_string();
        std::string error;
        const auto asset = engine::AssetRegistry::tryLoad<VoxelModelAsset>("@" + path, &error);
        ASSERT_NE(asset, nullptr) << path << ": " << error;
        EXPECT_GT(asset->mesh()->triangleCount(), 0u) << path;
        EXPECT_LT(asset->mesh()->vertexCount(), 65536u) << path;
        ++checked;
    }
    // Without this, a folder with no matching file would pass with nothing tested.
    EXPECT_GT(checked, 0);
}

} // namespace
