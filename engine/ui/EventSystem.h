#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {

class Graphic;
class RectTransform;

// Questions about touches and the UI. Answers use the layout of the current frame (the UI system
// keeps it up to date); a scene may also carry an EventSystem object, which does nothing by itself.
class EventSystem final : public Component {
public:
    // True when that finger's touch this frame lies over a raycast target of an enabled canvas.
    static bool isPointerOverUI(int fingerId);
    static bool isPointerOverUI(glm::vec2 screenPoint);
    // Raycast targets under a screen point (pixels, origin bottom-left), topmost first.
    static std::vector<Graphic*> raycastAll(glm::vec2 screenPoint);
    // The screen point in the rectangle's local space (its rect() coordinates), through the camera of
    // a world-space canvas; nothing when the point's ray misses the rectangle's plane.
    static std::optional<glm::vec2> screenToLocal(const RectTransform& rect, glm::vec2 screenPoint);

    std::string typeName() const override { return "EventSystem"; }
};
void describeType(Fields<EventSystem>& fields); // in UiRegistration.cpp

} // namespace engine
