#pragma once
#include "engine/content/EnumNames.h"
#include "engine/content/Asset.h"
#include "engine/core/Math.h"
#include "engine/geometry/UniqueId.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

enum class ShaderKind {
    Lit,   // directional + ambient light, fog
    Unlit, // colour × texture × vertex colour, fog
    Water, // waves in the vertex stage, fresnel tint
};
ENGINE_ENUM(ShaderKind, {{"Lit", ShaderKind::Lit}, {"Unlit", ShaderKind::Unlit}, {"Water", ShaderKind::Water}});

enum class BlendMode {
    Opaque,
    Transparent, // alpha blended, drawn back to front after opaque objects
    Additive,
};
ENGINE_ENUM(BlendMode, {{"Opaque", BlendMode::Opaque}, {"Transparent", BlendMode::Transparent},
                        {"Additive", BlendMode::Additive}});

// How a surface is drawn. Renderers share materials; MeshRenderer::material() makes a per-instance copy.
class Material : public Asset {
public:
    Material() = default;
    explicit Material(Color mainColor, ShaderKind kind = ShaderKind::Lit) : color(mainColor), shader(kind) {}

    static std::shared_ptr<Material> create(Color color, ShaderKind kind = ShaderKind::Lit);
    static std::shared_ptr<Material> transparent(Color color, ShaderKind kind = ShaderKind::Unlit);
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
    bool vertexColors = true; // multiply by the mesh's colours when it has them
    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    bool fog = true;
    bool depthWrite = true;
    int renderQueue = 0; // within a pass, lower first

    // Named float properties read by the shaders ("_DissolveValue": 0 solid … 1 gone) or by game code.
    float getFloat(const std::string& property, float fallback = 0.0f) const;
    void setFloat(const std::string& property, float value) { floats_[property] = value; }
    bool hasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    const std::map<std::string, float>& floats() const { return floats_; }

    // Named colours beyond the main one (the water's "_FresnelColor").
    Color getColor(const std::string& property, Color fallback = Color::white()) const;
    void setColor(const std::string& property, Color value) { colors_[property] = value; }
    const std::map<std::string, Color>& colors() const { return colors_; }

    bool isTransparent() const { return blend != BlendMode::Opaque; }
    // Orders opaque draws by material in the order the materials were made, not by address.
    std::uint64_t uid() const { return uid_.value(); }

private:
    UniqueId uid_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

namespace materialProperty {
inline constexpr const char* dissolve = "_DissolveValue";
inline constexpr const char* waveHeight = "_WaveHeight";
inline constexpr const char* waveLength = "_WaveLength";
inline constexpr const char* waveSpeed = "_WaveSpeed";
inline constexpr const char* fresnelColor = "_FresnelColor";
} // namespace materialProperty

} // namespace engine
