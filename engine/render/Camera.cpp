/*
 * Turns a camera's transform and lens fields into matrices, and converts points between pixels,
 * viewport fractions and world space. Enabled cameras sit in a shared active list, from which the
 * main camera and the drawing order are taken. The pixel functions add or remove the viewport
 * rectangle's origin and leave the rest to the viewport ones. No matrix is cached, so each call
 * sees the current transform and window size.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/ActiveList.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Camera::onEnable() { ActiveList<Camera>::add(*this); }

void Camera::onDisable() { ActiveList<Camera>::remove(*this); }

Camera* Camera::main() {
    if (!World::hasCurrent()) return nullptr;
    const World& world = World::current();
    for (Camera* camera : ActiveList<Camera>::all())
        if (&camera->world() == &world && camera->gameObject().compareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    if (!World::hasCurrent()) return {};
    std::vector<Camera*> cameras = ActiveList<Camera>::inWorld(World::current());
    // A plain sort could swap cameras of equal depth.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

glm::vec2 Camera::pixelSize() const {
    // Both the screen and the result are held to at least one pixel, so aspect() cannot divide by
    // zero when the window or the rectangle has no size.
    const glm::vec2 screen(std::max(1, Input::screenWidth()), std::max(1, Input::screenHeight()));
    return glm::max(screen * glm::vec2(viewportRect.z, viewportRect.w), glm::vec2(1.0f));
}

float Camera::aspect() const {
    const glm::vec2 size = pixelSize();
    return size.x / size.y;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Scale is fixed at one so that a scaled object does not distort the view.
    return glm::inverse(math::trs(t.position(), t.rotation(), glm::vec3(1.0f)));
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
    // Equal planes would divide by zero, and a near plane at zero would leave a perspective matrix
    // that cannot be inverted for rays.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspectRatio;
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspectRatio, nearPlane, farPlane);
}

Ray Camera::viewportPointToRay(glm::vec2 viewport) const {
    const glm::mat4 inverse = glm::inverse(viewProjection());
    // Maps 0..1 to -1..1, so the centre 0.5 becomes 0. Depths -1 and 1 below are the near and far
    // planes of the _NO projections.
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 origin = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 target = glm::vec3(farPoint) / farPoint.w;
    return {origin, math::normalizeSafe(target - origin)};
}

Ray Camera::screenPointToRay(glm::vec2 pixel) const {
    const glm::vec2 screen(std::max(1, Input::screenWidth()), std::max(1, Input::screenHeight()));
    const glm::vec2 origin = glm::vec2(viewportRect.x, viewportRect.y) * screen;
    // With a rectangle covering the right half of a 1000-pixel screen, pixel 750 lies 250 past the
    // origin and becomes 250 / 500 = 0.5.
    return viewportPointToRay((pixel - origin) / pixelSize());
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 clip = viewProjection() * glm::vec4(world, 1.0f);
    const float depthAlongForward = glm::dot(world - transform().position(), transform().forward());
    // In perspective, w is near zero for a point level with the eye; the centre is returned
    // instead of dividing.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depthAlongForward};
    // Behind a perspective camera w is negative and x and y come out mirrored, so callers need to
    // check the sign of z.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc * 0.5f + 0.5f, depthAlongForward};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = worldToViewportPoint(world);
    const glm::vec2 screen(std::max(1, Input::screenWidth()), std::max(1, Input::screenHeight()));
    const glm::vec2 origin = glm::vec2(viewportRect.x, viewportRect.y) * screen;
    return {origin + glm::vec2(viewport) * pixelSize(), viewport.z};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
    if (orthographic) {
        const glm::vec2 half(orthographicSize * aspect(), orthographicSize);
        const glm::vec2 local = (glm::vec2(viewport) * 2.0f - 1.0f) * half;
        return transform().position() + transform().right() * local.x + transform().up() * local.y +
               transform().forward() * viewport.z;
    }
    const Ray ray = viewportPointToRay(glm::vec2(viewport));
    // The ray starts on the near plane; walk along it until the wanted depth along forward.
    const float along = glm::dot(ray.direction, transform().forward());
    const glm::vec3 eye = transform().position();
    if (along <= 1e-6f) return eye;
    // Perspective rays pass through the eye, so starting there measures depth from the camera.
    // Depth is not ray length: with along at 0.8, a depth of 8 means walking 10 units.
    return eye + ray.direction * (viewport.z / along);
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 size(std::max(1, Input::screenWidth()), std::max(1, Input::screenHeight()));
    const glm::vec2 origin = glm::vec2(viewportRect.x, viewportRect.y) * size;
    const glm::vec2 viewport = (glm::vec2(screen) - origin) / pixelSize();
    return viewportToWorldPoint({viewport, screen.z});
}

} // namespace engine
