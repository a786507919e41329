/*
 * Reads and writes how far a boat model is dissolved. Both directions go through Material(), which
 * copies a material on first need and puts it on each renderer that does not draw with it yet, so
 * one value drives the whole model.
 */
#include "Project/Evolution/CpiBoat.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"

ENGINE_COMPONENT(CpiBoat, "CpiBoat");

void CpiBoat::describe(engine::Fields<CpiBoat>& f) { f.field("dissolveMaterial", &CpiBoat::dissolveMaterial); }

engine::Material* CpiBoat::Material() {
    std::vector<engine::MeshRenderer*> renderers = gameObject().getComponentsInChildren<engine::MeshRenderer>(true);
    if (!dissolveMaterial) {
        for (engine::MeshRenderer* renderer : renderers)
            if (!renderer->sharedMaterials().empty() && renderer->sharedMaterials().front()) {
                // The first renderer that has a material supplies the copy, and the other
                // renderers take it too, whatever they drew with before.
                dissolveMaterial = renderer->sharedMaterials().front()->clone();
                break;
            }
        if (!dissolveMaterial) return nullptr;
    }
    for (engine::MeshRenderer* renderer : renderers)
        if (renderer->sharedMaterials().empty() || renderer->sharedMaterials().front() != dissolveMaterial)
            renderer->setSharedMaterial(dissolveMaterial);
    return dissolveMaterial.get();
}

float CpiBoat::Dissolve() {
    engine::Material* material = Material();
    // A model without any material counts as solid.
    return material ? material->getFloat(engine::materialProperty::dissolve, 0.0f) : 0.0f;
}

void CpiBoat::SetDissolve(float value) {
    if (engine::Material* material = Material()) material->setFloat(engine::materialProperty::dissolve, value);
}
