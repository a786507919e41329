#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/voxel/VoxelModelAsset.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

class Material;

// Shows a voxel model on its object: when created it adds (or reuses) the MeshFilter and MeshRenderer
// and, for each named point of the document, a child object at that spot unless a child of that name
// already exists (a template or a copy may have authored it).
class VoxelModel final : public Component {
public:
    std::shared_ptr<VoxelModelAsset> model; // "@models/x.vox.json"
    bool lit = true;                         // false: the baked face shading alone, no light
    Color tint = Color::white();
    bool createPoints = true;

    static void describe(Fields<VoxelModel>& fields);

    // Swaps the model shown (and adds the new model's points).
    void setModel(std::shared_ptr<VoxelModelAsset> asset);
    // A point of the model in this object's local space.
    std::optional<glm::vec3> pointPosition(const std::string& pointName) const;

    // The material every voxel model of that light mode and tint shares.
    static std::shared_ptr<Material> sharedMaterial(bool lit, Color tint);

    std::string typeName() const override { return "VoxelModel"; }

protected:
    void onCreate() override { apply(); }

private:
    void apply();
    void addPoints();
};

} // namespace engine
