#pragma once
#include "engine/content/DescribeType.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/geometry/Mesh.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode {
    ScreenSpaceOverlay, // over every camera
    ScreenSpaceCamera,  // drawn first in `worldCamera`'s pass, so that camera's objects show over it
    WorldSpace,         // a rectangle in the world, drawn like a transparent object
};
ENGINE_ENUM(CanvasRenderMode, {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                               {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
                               {"WorldSpace", CanvasRenderMode::WorldSpace}});

// The root of a UI tree. Screen-space canvases lay out in canvas units: a 1080×1920 reference
// resolution scaled to the screen (matching width and height half each, by default). The canvas
// object's Transform maps canvas units to screen pixels (origin bottom-left).
class Canvas final : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    bool scaleWithScreenSize = true;
    float matchWidthOrHeight = 0.5f; // 0: width decides, 1: height decides

    // Canvas units to pixels for a screen of `screenSize` (1 for world-space canvases or without scaling).
    float scaleFactorFor(glm::vec2 screenSize) const;
    float scaleFactor() const;
    bool isScreenSpace() const { return renderMode != CanvasRenderMode::WorldSpace; }
    // True for a canvas with no enabled canvas above it.
    bool isRoot() const;

    static std::vector<Canvas*> enabledCanvases(); // of the current world, in the order they were enabled

    std::string typeName() const override { return "Canvas"; }

    // Geometry the UI system built for the last frame, one entry per texture run.
    struct Batch {
        std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>("CanvasBatch");
        std::shared_ptr<Material> material;
    };
    std::vector<Batch>& batches() { return batches_; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<Batch> batches_;
};
void describeType(Fields<Canvas>& fields); // in UiRegistration.cpp

// The object's RectTransform, added when missing.
RectTransform& ensureRectTransform(GameObject& object);

} // namespace engine
