#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Fades and switches off everything below it: alpha multiplies, and groups that are not interactable
// or do not block raycasts pass that down to their whole subtree.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float getAlpha() const { return alpha; }
    void setAlpha(float value) { alpha = value; }

    // Combined over the object and its ancestors (enabled groups only).
    static float combinedAlpha(const GameObject& object);
    static bool allowsInteraction(const GameObject& object);
    static bool allowsRaycasts(const GameObject& object);

    std::string typeName() const override { return "CanvasGroup"; }
};
void describeType(Fields<CanvasGroup>& fields); // in UiRegistration.cpp

} // namespace engine
