/*
 * Answers which graphics lie under a screen point and where such a point falls on a rectangle. Hit
 * tests go through the current UI system, or a temporary one when none is installed, with layout
 * brought up to date first. Conversion to local coordinates casts a ray, chosen by the kind of
 * root canvas, onto the rectangle's plane.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Keeps overwriting the result on the way up, so the outermost enabled canvas wins, the object's
// own included.
const Canvas* rootCanvasOf(const GameObject& object) {
    const Canvas* root = nullptr;
    for (const Transform* at = &object.transform(); at; at = at->parent())
        if (const Canvas* canvas = at->gameObject().getComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) root = canvas;
    return root;
}

std::vector<Graphic*> raycastWithFreshLayout(glm::vec2 screenPoint) {
    if (UiSystem* system = UiSystem::current()) {
        system->layoutIfStale();
        return system->raycastAll(screenPoint);
    }
    if (!World::hasCurrent()) return {};
    // No UI system installed (a bare test world): lay out once just for this question.
    UiSystem temporary(World::current());
    temporary.layout();
    return temporary.raycastAll(screenPoint);
}

} // namespace

bool EventSystem::isPointerOverUI(int fingerId) {
    for (const Touch& touch : Input::touches())
        if (touch.fingerId == fingerId) return isPointerOverUI(touch.position);
    // A finger that is not among the current touches is over nothing.
    return false;
}

bool EventSystem::isPointerOverUI(glm::vec2 screenPoint) { return !raycastWithFreshLayout(screenPoint).empty(); }

std::vector<Graphic*> EventSystem::raycastAll(glm::vec2 screenPoint) { return raycastWithFreshLayout(screenPoint); }

std::optional<glm::vec2> EventSystem::screenToLocal(const RectTransform& rect, glm::vec2 screenPoint) {
    const glm::mat4& toWorld = rect.transform().localToWorldMatrix();
    // A zero determinant means the matrix has no inverse, which the steps below need.
    if (std::abs(glm::determinant(toWorld)) < 1e-12f) return std::nullopt; // scaled to nothing
    // Screen-space canvases map to pixels, so the ray runs straight along +z through the pixel,
    // starting far in front of the canvas.
    Ray ray{{screenPoint, -1.0e5f}, {0.0f, 0.0f, 1.0f}};
    const Canvas* canvas = rootCanvasOf(rect.gameObject());
    if (canvas && !canvas->isScreenSpace()) {
        // World-space canvases need a real camera; without their own or a main one there is no
        // answer.
        const Camera* camera = canvas->worldCamera ? canvas->worldCamera.get() : Camera::main();
        if (!camera) return std::nullopt;
        ray = camera->screenPointToRay(screenPoint);
    }
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    // In local space the rectangle lies in the plane z = 0, and a ray parallel to it never
    // crosses.
    if (std::abs(direction.z) < 1e-9f) return std::nullopt;
    // With origin.z = -10 and direction.z = 2, t is 5. A negative t puts the plane behind the
    // ray's start.
    const float t = -origin.z / direction.z;
    if (t < 0) return std::nullopt;
    return glm::vec2(origin + direction * t);
}

} // namespace engine
