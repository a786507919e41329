#pragma once
#include "engine/content/DescribeType.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/geometry/Bounds.h"
#include "engine/render/Frustum.h"
#include "engine/geometry/Ray.h"

#include <vector>

namespace engine {

enum class CameraClear { SolidColor, DepthOnly, Nothing };
ENGINE_ENUM(CameraClear, {{"SolidColor", CameraClear::SolidColor}, {"DepthOnly", CameraClear::DepthOnly},
                          {"Nothing", CameraClear::Nothing}});

// A view into the world. Cameras draw in order of depth (lower first); each draws the objects whose
// layer is in its culling mask. The world is left-handed (+z forward): view space keeps +z forward and
// the projection maps it into the screen.
class Camera final : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    LayerMask cullingMask = Layers::kAllLayers; // bit n: layer n
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor = Color{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height as fractions of the screen
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras of the current world, ordered by depth (then by when they were enabled).
    static std::vector<Camera*> allCameras();

    bool rendersLayer(int layer) const { return (cullingMask & Layers::bit(layer)) != 0; }

    // Screen size in pixels from Input (the window), times the viewport rect.
    glm::vec2 pixelSize() const;
    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    glm::mat4 projectionMatrix() const { return projectionMatrix(aspect()); }
    glm::mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    // A ray from the near plane through a pixel (origin bottom-left).
    Ray screenPointToRay(glm::vec2 pixel) const;
    // A ray through a point of the viewport ((0,0) bottom-left, (1,1) top-right).
    Ray viewportPointToRay(glm::vec2 viewport) const;
    // Pixels (origin bottom-left) and, in z, the distance in front of the camera along its forward.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    // The inverse: x, y in pixels and z the distance in front of the camera.
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;

    std::string typeName() const override { return "Camera"; }

protected:
    void onEnable() override;
    void onDisable() override;
};
void describeType(Fields<Camera>& fields); // in RenderRegistration.cpp

} // namespace engine
