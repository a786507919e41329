#pragma once
#include "engine/content/DescribeType.h"
#include "engine/content/ContentEvent.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Raises onClick once when a touch that went down on the button comes up on it, if interactable.
class Button final : public Selectable {
public:
    ContentEvent onClick; // bound in content, listened to in code

    void pointerUp(int fingerId, glm::vec2 screenPoint, bool overThis) override;
    // Clicks from code, as a tap would (nothing happens when not interactable).
    void press();

    std::string typeName() const override { return "Button"; }
};
void describeType(Fields<Button>& fields); // in UiRegistration.cpp

} // namespace engine
