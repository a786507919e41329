// What scene documents can say about the renderer's components and assets. Descriptions are kept
// here so the renderer's headers stay free of content code.
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/Fields.h"
#include "engine/content/Records.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/render/Texture.h"
#include "engine/render/WaterSurface.h"
#include "engine/storage/Resources.h"

namespace engine {


namespace {

// One entry of a material document's "floats" list. Pairs of name and value let a document set
// shader parameters that have no member of their own in MaterialDocument.
struct NamedFloat {
    std::string name;
    float value = 0;
    static void describe(Fields<NamedFloat>& f) {
        f.field("name", &NamedFloat::name);
        f.field("value", &NamedFloat::value);
    }
};

// The colour counterpart of NamedFloat, used for the "colors" list.
struct NamedColor {
    std::string name;
    Color value;
    static void describe(Fields<NamedColor>& f) {
        f.field("name", &NamedColor::name);
        f.field("value", &NamedColor::value);
    }
};

// The document of a material: "@materials/boat.json".
struct MaterialDocument {
    // loadMaterial() copies every member onto the new material, so the initial values here replace
    // those of Material itself for any field left untouched.
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
    bool vertexColors = true;
    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    bool fog = true;
    bool depthWrite = true;
    int renderQueue = 0;
    std::vector<NamedFloat> floats;
    std::vector<NamedColor> colors;

    // A new setting needs three changes: a member above, a line here and a copy in loadMaterial().
    // Without the last one it would be read and then have no effect.
    static void describe(Fields<MaterialDocument>& f) {
        f.field("color", &MaterialDocument::color);
        f.field("texture", &MaterialDocument::texture);
        f.field("vertexColors", &MaterialDocument::vertexColors);
        f.field("shader", &MaterialDocument::shader);
        f.field("blend", &MaterialDocument::blend);
        f.field("doubleSided", &MaterialDocument::doubleSided);
        f.field("fog", &MaterialDocument::fog);
        f.field("depthWrite", &MaterialDocument::depthWrite);
        f.field("renderQueue", &MaterialDocument::renderQueue);
        f.field("floats", &MaterialDocument::floats);
        f.field("colors", &MaterialDocument::colors);
    }
};

// Reads the document into a plain record first and builds the material from it afterwards, so a
// document that cannot be read never yields a half-filled material.
std::shared_ptr<Material> loadMaterial(const std::string& path) {
    std::string error;
    std::optional<MaterialDocument> document = loadRecord<MaterialDocument>(path, &error);
    // loadRecord() reports failure through an empty result and a message; the exception carries
    // that message on to whoever asked for the asset.
    if (!document) throw ContentError(error);
    auto material = std::make_shared<Material>(document->color, document->shader);
    // The material is named after its content path, which tells where it came from.
    material->name = path;
    material->texture = document->texture;
    material->vertexColors = document->vertexColors;
    // Blend mode, depth writing and queue are copied independently. Nothing here derives one from
    // another, so a document that changes the blend mode has to give the other two as well if they
    // should differ from their defaults.
    material->blend = document->blend;
    material->doubleSided = document->doubleSided;
    material->fog = document->fog;
    material->depthWrite = document->depthWrite;
    material->renderQueue = document->renderQueue;
    for (const NamedFloat& value : document->floats) material->setFloat(value.name, value.value);
    for (const NamedColor& value : document->colors) material->setColor(value.name, value.value);
    return material;
}

// Joins a content path to the content root: root "content" and "images/a.png" give
// "content/images/a.png". The picture loaders need this full path, whereas loadMaterial() hands
// its path to loadRecord() unchanged.
std::string contentFile(const std::string& path) { return (Resources::contentRoot() / path).string(); }

std::shared_ptr<Texture> loadTexture(const std::string& path) {
    auto texture = Texture::load(contentFile(path));
    // A null result becomes an exception here, so callers of this loader never receive a null
    // texture. The message gives the content path, as written by the asker, and not the joined
    // file path.
    if (!texture) throw ContentError("cannot read the picture " + path);
    return texture;
}

std::shared_ptr<Sprite> loadSprite(const std::string& path) {
    auto sprite = Sprite::load(contentFile(path));
    // Same contract as loadTexture(): a sprite or a ContentError, never null.
    if (!sprite) throw ContentError("cannot read the picture " + path);
    return sprite;
}

// Initialising this constant runs the lambda during static initialisation, which registers the
// loaders without an explicit call. The value itself carries no information. The asset type
// selects the loader, so a new kind of asset needs its own line here.
const bool assetsRegistered = [] {
    AssetRegistry::registerLoader<Material>(&loadMaterial);
    AssetRegistry::registerLoader<Texture>(&loadTexture);
    AssetRegistry::registerLoader<Sprite>(&loadSprite);
    return true;
}();

} // namespace

// The strings are the names used by documents, separate from the C++ members they point to. A
// member can be renamed freely, but changing a string breaks documents that use it.
void describeType(Fields<Camera>& f) {
    // The range keeps the angle away from 0 and 180 degrees, where the tangent of half the angle
    // is zero or grows without bound and a perspective projection breaks down.
    f.field("fieldOfView", &Camera::fieldOfView, Range{1, 179});
    f.field("nearClipPlane", &Camera::nearClipPlane);
    f.field("farClipPlane", &Camera::farClipPlane);
    f.field("depth", &Camera::depth);
    f.field("cullingMask", &Camera::cullingMask);
    f.field("clearFlags", &Camera::clearFlags);
    f.field("backgroundColor", &Camera::backgroundColor);
    f.field("viewportRect", &Camera::viewportRect);
    f.field("orthographic", &Camera::orthographic);
    f.field("orthographicSize", &Camera::orthographicSize);
}

void describeType(Fields<Light>& f) {
    f.field("color", &Light::color);
    f.field("intensity", &Light::intensity);
}

void describeType(Fields<EnvironmentSettings>& f) {
    f.field("ambientColor", &EnvironmentSettings::ambientColor);
    f.field("fog", &EnvironmentSettings::fog);
    f.field("fogColor", &EnvironmentSettings::fogColor);
    f.field("fogStart", &EnvironmentSettings::fogStart);
    f.field("fogEnd", &EnvironmentSettings::fogEnd);
}

// The settings stay a nested record, so a document writes fog values inside "settings" and not
// directly on the component.
void describeType(Fields<RenderEnvironment>& f) { f.field("settings", &RenderEnvironment::settings); }

void describeType(Fields<MeshRenderer>& f) {
    f.field("sortingOrder", &MeshRenderer::sortingOrder);
    // Goes through accessors because the list has state attached: the setter also clears
    // ownsCopies_, so materials() clones the new entries later. Reading uses sharedMaterials(),
    // which makes no clones, unlike materials().
    f.property("materials", &MeshRenderer::sharedMaterials, &MeshRenderer::setSharedMaterials);
}

void describeType(Fields<SpriteRenderer>& f) {
    f.field("sortingOrder", &SpriteRenderer::sortingOrder);
    f.field("sprite", &SpriteRenderer::sprite);
    f.field("color", &SpriteRenderer::color);
    f.field("flipX", &SpriteRenderer::flipX);
    f.field("flipY", &SpriteRenderer::flipY);
}

void describeType(Fields<TextMesh3D>& f) {
    f.field("sortingOrder", &TextMesh3D::sortingOrder);
    f.field("text", &TextMesh3D::text);
    // The lower bound keeps the font size above zero.
    f.field("fontSize", &TextMesh3D::fontSize, Range{0.01, 2000});
    f.field("color", &TextMesh3D::color);
    f.field("alignment", &TextMesh3D::alignment);
    f.field("richText", &TextMesh3D::richText);
}

void describeType(Fields<WaterSurface>& f) {
    f.field("size", &WaterSurface::size);
    f.field("resolution", &WaterSurface::resolution);
    f.field("waveHeight", &WaterSurface::waveHeight);
    f.field("waveLength", &WaterSurface::waveLength);
    f.field("waveSpeed", &WaterSurface::waveSpeed);
}

// Equal bounds describe a constant: with min 2 and max 2, sample() returns 2 without drawing a
// random number.
void describeType(Fields<MinMaxFloat>& f) {
    f.field("min", &MinMaxFloat::min);
    f.field("max", &MinMaxFloat::max);
}

// The time counts from the start of a cycle, so a burst at 1.5 in a system with duration 1 never
// fires.
void describeType(Fields<ParticleBurst>& f) {
    f.field("time", &ParticleBurst::time);
    f.field("count", &ParticleBurst::count);
}

// Start values and bursts are nested records with their own descriptions above. particleMesh has
// no entry, so a system set to mesh mode by a document draws billboards until code assigns a mesh.
void describeType(Fields<ParticleSystem>& f) {
    f.field("sortingOrder", &ParticleSystem::sortingOrder);
    f.field("duration", &ParticleSystem::duration);
    f.field("looping", &ParticleSystem::looping);
    f.field("playOnAwake", &ParticleSystem::playOnAwake);
    f.field("startLifetime", &ParticleSystem::startLifetime);
    f.field("startSpeed", &ParticleSystem::startSpeed);
    f.field("startSize", &ParticleSystem::startSize);
    f.field("startColor", &ParticleSystem::startColor);
    f.field("startColorAlternative", &ParticleSystem::startColorAlternative);
    f.field("randomBetweenColors", &ParticleSystem::randomBetweenColors);
    f.field("gravityModifier", &ParticleSystem::gravityModifier);
    f.field("maxParticles", &ParticleSystem::maxParticles);
    f.field("simulationSpace", &ParticleSystem::simulationSpace);
    f.field("rateOverTime", &ParticleSystem::rateOverTime);
    f.field("bursts", &ParticleSystem::bursts);
    f.field("shape", &ParticleSystem::shape);
    f.field("coneAngle", &ParticleSystem::coneAngle);
    f.field("radius", &ParticleSystem::radius);
    f.field("fadeOut", &ParticleSystem::fadeOut);
    f.field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier);
    f.field("drag", &ParticleSystem::drag);
    f.field("renderMode", &ParticleSystem::renderMode);
    f.field("material", &ParticleSystem::material);
    // Exposes play() under the name "Play". A member pointer does not carry the default argument,
    // so the call made through it has to supply withChildren.
    f.method("Play", &ParticleSystem::play);
}

void describeType(Fields<Animator>& f) { f.field("speed", &Animator::speed); }

} // namespace engine

// These lines stand outside the namespace and use qualified names. Each component listed has a
// describeType overload above. For RenderEnvironment, MeshRenderer and ParticleSystem the string
// equals what typeName() returns, so change both together.
ENGINE_COMPONENT(engine::Camera, "Camera");
ENGINE_COMPONENT(engine::Light, "Light");
ENGINE_COMPONENT(engine::RenderEnvironment, "RenderEnvironment");
ENGINE_COMPONENT(engine::MeshRenderer, "MeshRenderer");
ENGINE_COMPONENT(engine::SpriteRenderer, "SpriteRenderer");
ENGINE_COMPONENT(engine::TextMesh3D, "TextMesh3D");
ENGINE_COMPONENT(engine::WaterSurface, "WaterSurface");
ENGINE_COMPONENT(engine::ParticleSystem, "ParticleSystem");
ENGINE_COMPONENT(engine::Animator, "Animator");
