/*
 * Fades a group of renderers out while it stands before the boat in the camera's view, and back in
 * afterwards. Follow is the per-frame step: it measures the renderers' joint bounds against the
 * camera and the boat, moves m_Opacity by a time step and hands over to Apply or Restore. Hold
 * records the original alphas, blends and enabled flags in m_Held on the first faded step, and
 * Paint works out each new alpha from that record. Restore writes the record back and empties it.
 */
#include "Runner/Camera/ForegroundFade.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ActiveList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh3D.h"

#include <algorithm>

ENGINE_COMPONENT(ForegroundFade, "ForegroundFade");

void ForegroundFade::describe(engine::Fields<ForegroundFade>& fields) {
    fields.field("m_Margin", &ForegroundFade::m_Margin);
    fields.field("m_FadeSeconds", &ForegroundFade::m_FadeSeconds, engine::Range{0.01, 2});
}

void ForegroundFade::onEnable() { engine::ActiveList<ForegroundFade>::add(*this); }

void ForegroundFade::onDisable() {
    engine::ActiveList<ForegroundFade>::remove(*this);
    // Works from m_Held, which has its own references, so a piece disabled halfway through a fade
    // does not stay half transparent.
    Restore();
    m_Renderers.clear(); // its parts may change before it is enabled again
}

const std::vector<engine::Ref<engine::Renderer>>& ForegroundFade::Renderers() {
    if (m_Renderers.empty())
        for (engine::Renderer* renderer : gameObject().getComponentsInChildren<engine::Renderer>(true))
            m_Renderers.emplace_back(renderer);
    return m_Renderers;
}

std::optional<engine::Bounds> ForegroundFade::WorldBounds() {
    std::optional<engine::Bounds> all;
    for (const engine::Ref<engine::Renderer>& renderer : Renderers()) {
        // Tests the object and not the renderer's own enabled flag, so a piece that Apply has
        // switched off at opacity 0 still has bounds and can fade back in.
        if (!renderer || !renderer->gameObject().activeInHierarchy()) continue;
        const engine::Bounds bounds = renderer->worldBounds();
        if (bounds.extents == glm::vec3(0.0f)) continue; // drawn everywhere: says nothing of where it stands
        if (all) all->encapsulate(bounds);
        else all = bounds;
    }
    return all;
}

void ForegroundFade::Follow(const engine::Transform& camera, const glm::vec3& boat, float deltaTime) {
    const std::optional<engine::Bounds> bounds = WorldBounds();
    const glm::vec3 eye = camera.position(), forward = camera.forward();
    const glm::vec3 along{forward.x, 0.0f, forward.z}; // the course direction as the camera sees it
    if (!bounds || glm::length(along) < 1e-3f) return Restore();
    const glm::vec3 course = glm::normalize(along);
    float nearAlong = 1e9f, farAhead = -1e9f;
    // The bits of i pick the signs: i = 5 is the corner at +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            bounds->center + bounds->extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        nearAlong = std::min(nearAlong, glm::dot(corner - eye, course));
        farAhead = std::max(farAhead, glm::dot(corner - eye, forward));
    }
    if (farAhead < 0.0f) return Restore(); // behind the camera: back as it was for whoever sees it next
    // With the boat 10 along the course and a margin of 2, a near side at 11.5 counts as in front
    // and one at 12.5 does not.
    const bool inFront = nearAlong < glm::dot(boat - eye, course) + m_Margin;
    // With a deltaTime of 0.03 and 0.15 fade seconds the step is 0.2, so a full fade takes five
    // steps.
    const float step = deltaTime / m_FadeSeconds;
    const float opacity = std::clamp(m_Opacity + (inFront ? -step : step), 0.0f, 1.0f);
    if (opacity >= 1.0f) return Restore();
    // Only on the first faded step: recording again later would take the dimmed alphas for the
    // originals.
    if (m_Held.empty()) Hold();
    m_Opacity = opacity;
    Apply();
}

void ForegroundFade::Hold() {
    for (const engine::Ref<engine::Renderer>& each : Renderers()) {
        engine::Renderer* renderer = each.get();
        if (!renderer) continue;
        Held held{each, renderer->enabled(), {}, {}};
        if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(renderer)) {
            for (const auto& material : mesh->materials()) {
                held.alphas.push_back(material->color.a);
                held.blends.push_back(material->blend);
            }
        } else if (auto* text = dynamic_cast<engine::TextMesh3D*>(renderer)) {
            held.alphas.push_back(text->color.a);
        } else if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer)) {
            held.alphas.push_back(sprite->color.a);
        }
        m_Held.push_back(std::move(held));
    }
}

void ForegroundFade::Apply() {
    for (Held& held : m_Held) {
        if (held.enabled && held.renderer) held.renderer->setEnabled(m_Opacity > 0.0f);
        Paint(held, m_Opacity);
    }
}

void ForegroundFade::Restore() {
    m_Opacity = 1.0f;
    for (Held& held : m_Held) {
        Paint(held, 1.0f);
        if (held.enabled && held.renderer) held.renderer->setEnabled(true);
    }
    m_Held.clear();
}

void ForegroundFade::Paint(Held& held, float opacity) {
    engine::Renderer* renderer = held.renderer.get();
    if (!renderer || held.alphas.empty()) return;
    if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(renderer)) {
        auto& materials = mesh->materials();
        // Stops at the shorter list, in case the mesh has gained or lost materials since Hold.
        for (std::size_t i = 0; i < materials.size() && i < held.alphas.size(); ++i) {
            materials[i]->color.a = held.alphas[i] * opacity;
            materials[i]->blend = opacity < 1.0f ? engine::BlendMode::Transparent : held.blends[i];
        }
    } else if (auto* text = dynamic_cast<engine::TextMesh3D*>(renderer)) {
        text->color.a = held.alphas[0] * opacity;
    } else if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer)) {
        sprite->color.a = held.alphas[0] * opacity;
    }
}
