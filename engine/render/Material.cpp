/*
 * Builds shared materials and looks up named properties; a missing name gives the caller's
 * fallback and adds nothing to the map.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::create(Color color, ShaderKind kind) {
    return std::make_shared<Material>(color, kind);
}

std::shared_ptr<Material> Material::transparent(Color color, ShaderKind kind) {
    auto material = std::make_shared<Material>(color, kind);
    material->blend = BlendMode::Transparent;
    // With depth writes on, a blended surface would hide anything behind it that is drawn later.
    material->depthWrite = false;
    return material;
}

float Material::getFloat(const std::string& property, float fallback) const {
    const auto found = floats_.find(property);
    return found == floats_.end() ? fallback : found->second;
}

Color Material::getColor(const std::string& property, Color fallback) const {
    const auto found = colors_.find(property);
    return found == colors_.end() ? fallback : found->second;
}

} // namespace engine
