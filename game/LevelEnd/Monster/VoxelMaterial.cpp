/*
 * Makes one lit material per palette texture on first request and hands out the same one
 * afterwards, or null without a palette.
 */
#include "LevelEnd/Monster/VoxelMaterial.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <map>

std::shared_ptr<engine::Material> VoxelMaterial::ForPalette(const std::shared_ptr<engine::Texture>& palette) {
    if (!palette) return nullptr;
    // Keyed by address: each cached material holds its palette, so the address is not reused for
    // another texture.
    static std::map<const engine::Texture*, std::shared_ptr<engine::Material>> made;
    auto& material = made[palette.get()];
    if (!material) {
        material = engine::Material::create(engine::Color::white(), engine::ShaderKind::Lit);
        material->name = "MonsterVoxels";
        material->texture = palette;
        material->vertexColors = true; // the face shading
        material->fog = false;         // the fight's subject stays bright at any distance
    }
    return material;
}
